#pragma once

#include "Tobrin/model/ConfiguredAction.h"
#include "Tobrin/model/CustomShortcut.h"

#include <QList>

namespace tobrin {

// Plays recorded shortcuts once, turned away from the program's own windows, counting no use: the shortcut
// recorder's test.
class ShortcutPlaying {
public:
    virtual ~ShortcutPlaying() = default;

    virtual void executeMultiKeyShortcuts(const QList<CustomShortcut> &shortcuts, MultiKeyPlaybackMode mode) = 0;
};

} // namespace tobrin

#pragma once

#include "Tobrin/model/ConfiguredAction.h"
#include "Tobrin/model/CustomShortcut.h"

#include <QList>

namespace tobrin {

// Performs configured actions: the key path hands each accepted press's configuration here.
class ActionExecuting {
public:
    virtual ~ActionExecuting() = default;

    // Counts the action's use and performs the configuration; returns once the action has been started.
    virtual void execute(const ConfiguredAction &config) = 0;

    // Plays recorded shortcuts once, turned away from the program's own windows, counting no use: the shortcut
    // recorder's test. An executor that types nothing has nothing to play.
    virtual void executeMultiKeyShortcuts(const QList<CustomShortcut> &shortcuts, MultiKeyPlaybackMode mode)
    {
        Q_UNUSED(shortcuts);
        Q_UNUSED(mode);
    }
};

} // namespace tobrin

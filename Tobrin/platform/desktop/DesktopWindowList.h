#pragma once

#include "Tobrin/platform/WindowList.h"

namespace tobrin::desktop {

// Stand-in until a windowing backend can list other programs' windows: the list cannot be had, so it is empty.
class DesktopWindowList : public WindowList {
public:
    QList<WindowInfo> onScreenWindows() const override { return {}; }
};

} // namespace tobrin::desktop

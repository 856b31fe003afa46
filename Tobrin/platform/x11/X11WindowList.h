#pragma once

#include "Tobrin/platform/WindowList.h"
#include "Tobrin/platform/x11/X11Windows.h"

namespace tobrin::x11 {

// The managed windows that are on screen, front to back, without the desktop; docks and panels are listed on the
// dock layer (20), windows kept above others on the floating layer (3), all others on the normal layer (0).
class X11WindowList : public WindowList {
public:
    explicit X11WindowList(X11Windows &windows)
        : m_windows(windows)
    {
    }

    QList<WindowInfo> onScreenWindows() const override;

    static constexpr std::int64_t kFloatingLayer = 3;
    static constexpr std::int64_t kDockLayer = 20;

private:
    X11Windows &m_windows;
};

} // namespace tobrin::x11

#pragma once

#include "Tobrin/platform/WindowList.h"

namespace tobrin::sim {

// The simulated window server's on-screen windows, front to back, as a test sets them. Reading records nothing.
class SimWindowList : public WindowList {
public:
    QList<WindowInfo> onScreenWindows() const override { return m_windows; }

    void setWindows(QList<WindowInfo> windows) { m_windows = std::move(windows); }

private:
    QList<WindowInfo> m_windows;
};

} // namespace tobrin::sim

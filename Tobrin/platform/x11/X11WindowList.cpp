#include "Tobrin/platform/x11/X11WindowList.h"

#include "Tobrin/platform/x11/DisplayScaling.h"

namespace tobrin::x11 {

QList<WindowInfo> X11WindowList::onScreenWindows() const
{
    QList<WindowInfo> list;
    for (XId window : m_windows.stackingFrontToBack()) {
        if (!m_windows.isViewable(window) || m_windows.hasState(window, "_NET_WM_STATE_HIDDEN")
            || m_windows.hasType(window, "_NET_WM_WINDOW_TYPE_DESKTOP"))
            continue;
        WindowInfo info;
        info.ownerProcessIdentifier = m_windows.processOf(window);
        if (m_windows.hasType(window, "_NET_WM_WINDOW_TYPE_DOCK"))
            info.layer = kDockLayer;
        else if (m_windows.hasState(window, "_NET_WM_STATE_ABOVE"))
            info.layer = kFloatingLayer;
        else
            info.layer = 0;
        if (const std::optional<QRect> frame = m_windows.frameOf(window))
            info.bounds = DisplayScaling::toUnits(*frame);
        list.append(info);
    }
    return list;
}

} // namespace tobrin::x11

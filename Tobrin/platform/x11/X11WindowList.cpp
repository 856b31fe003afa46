/*
 * Turns one batch reading of the stacking list into window entries, dropping hidden, unviewable
 * and desktop windows and keeping the front-to-back order.
 */
#include "Tobrin/platform/x11/X11WindowList.h"

#include "Tobrin/platform/x11/DisplayScaling.h"

namespace tobrin::x11 {

QList<WindowInfo> X11WindowList::onScreenWindows() const
{
    const XId hidden = m_windows.atom("_NET_WM_STATE_HIDDEN");
    const XId above = m_windows.atom("_NET_WM_STATE_ABOVE");
    const XId desktop = m_windows.atom("_NET_WM_WINDOW_TYPE_DESKTOP");
    const XId dock = m_windows.atom("_NET_WM_WINDOW_TYPE_DOCK");
    const QList<XId> stacking = m_windows.stackingFrontToBack();
    QList<WindowInfo> list;
    for (const X11WindowFacts &window : m_windows.read(stacking, X11WindowBatch::placement | X11WindowBatch::owner)) {
        if (!window.viewable || window.states.contains(hidden) || window.types.contains(desktop))
            continue;
        WindowInfo info;
        info.ownerProcessIdentifier = window.processIdentifier;
        // The dock test comes first, so a dock that is also kept above others is listed on layer
        // 20 and not 3.
        if (window.types.contains(dock))
            info.layer = kDockLayer;
        else if (window.states.contains(above))
            info.layer = kFloatingLayer;
        else
            info.layer = 0;
        // Without a frame the window is still listed, with its bounds left as WindowInfo starts
        // them.
        if (window.frame)
            info.bounds = DisplayScaling::toUnits(*window.frame);
        list.append(info);
    }
    return list;
}

} // namespace tobrin::x11

#include "Tobrin/platform/x11/X11Accessibility.h"

#include "Tobrin/platform/x11/DisplayScaling.h"

#include <cmath>

namespace tobrin::x11 {

namespace {

constexpr const char *kFullScreenState = "_NET_WM_STATE_FULLSCREEN";

} // namespace

bool X11Accessibility::isOwned(const AccessibilityWindow &window) const
{
    return window.id != 0 && window.processIdentifier != 0
        && m_windows.processOf(window.id) == window.processIdentifier;
}

std::optional<AccessibilityWindow> X11Accessibility::focusedWindow(std::int64_t processIdentifier) const
{
    if (processIdentifier == 0)
        return std::nullopt;
    const XId active = m_windows.activeWindow();
    if (active != 0 && m_windows.processOf(active) == processIdentifier)
        return AccessibilityWindow { processIdentifier, active };
    // An application in the background keeps focus in its front window.
    const QList<AccessibilityWindow> own = windows(processIdentifier);
    return own.isEmpty() ? std::nullopt : std::optional<AccessibilityWindow>(own.first());
}

QList<AccessibilityWindow> X11Accessibility::windows(std::int64_t processIdentifier) const
{
    QList<AccessibilityWindow> list;
    if (processIdentifier == 0)
        return list;
    const QList<XId> stacking = m_windows.stackingFrontToBack();
    for (const X11WindowFacts &window : m_windows.read(stacking, X11WindowBatch::owner)) {
        if (window.processIdentifier == processIdentifier)
            list.append({ processIdentifier, window.window });
    }
    return list;
}

std::optional<QPointF> X11Accessibility::windowPosition(const AccessibilityWindow &window) const
{
    if (!isOwned(window))
        return std::nullopt;
    const std::optional<QRect> frame = m_windows.frameOf(window.id);
    return frame ? std::optional<QPointF>(DisplayScaling::toUnits(*frame).topLeft()) : std::nullopt;
}

std::optional<QSizeF> X11Accessibility::windowSize(const AccessibilityWindow &window) const
{
    if (!isOwned(window))
        return std::nullopt;
    const std::optional<QRect> frame = m_windows.frameOf(window.id);
    return frame ? std::optional<QSizeF>(DisplayScaling::toUnits(*frame).size()) : std::nullopt;
}

bool X11Accessibility::setWindowPosition(const AccessibilityWindow &window, QPointF position)
{
    return isOwned(window) && m_windows.moveFrameTo(window.id, DisplayScaling::toPixels(position));
}

bool X11Accessibility::setWindowSize(const AccessibilityWindow &window, QSizeF size)
{
    if (!isOwned(window))
        return false;
    const std::optional<QRect> frame = m_windows.frameOf(window.id);
    return frame
        && m_windows.resizeFrameTo(
            window.id, DisplayScaling::toPixels(size, DisplayScaling::toUnits(*frame).topLeft()));
}

std::optional<bool> X11Accessibility::isFullScreen(const AccessibilityWindow &window) const
{
    if (!isOwned(window))
        return std::nullopt;
    return m_windows.hasState(window.id, kFullScreenState);
}

bool X11Accessibility::setFullScreen(const AccessibilityWindow &window, bool fullScreen)
{
    return isOwned(window) && m_windows.setState(window.id, kFullScreenState, fullScreen);
}

bool X11Accessibility::setMinimized(const AccessibilityWindow &window, bool minimized)
{
    if (!isOwned(window))
        return false;
    return minimized ? m_windows.minimize(window.id) : m_windows.activate(window.id);
}

bool X11Accessibility::pressButton(const AccessibilityWindow &window, AccessibilityButton button)
{
    if (!isOwned(window))
        return false;
    switch (button) {
    case AccessibilityButton::fullScreen:
        return m_windows.setState(window.id, kFullScreenState, !m_windows.hasState(window.id, kFullScreenState));
    case AccessibilityButton::minimize:
        return m_windows.minimize(window.id);
    }
    return false;
}

} // namespace tobrin::x11

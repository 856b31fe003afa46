#pragma once

#include "Tobrin/platform/Accessibility.h"
#include "Tobrin/platform/desktop/DesktopAccessibility.h"
#include "Tobrin/platform/x11/X11Windows.h"

namespace tobrin::x11 {

// Other applications' windows through the window manager. X11 asks no permission, so the process is trusted.
// A window's name is its client window; position and size are those of its frame, decorations included. There
// is no menu bar to read.
class X11Accessibility : public Accessibility {
public:
    explicit X11Accessibility(X11Windows &windows)
        : m_windows(windows)
    {
    }

    bool isTrusted() const override { return true; }
    bool isTrustedPrompting() override { return true; }
    AccessibilitySettings openSettings() override { return desktop::DesktopAccessibility::openDesktopSettings(); }

    std::optional<AccessibilityWindow> focusedWindow(std::int64_t processIdentifier) const override;
    QList<AccessibilityWindow> windows(std::int64_t processIdentifier) const override;
    std::optional<QPointF> windowPosition(const AccessibilityWindow &window) const override;
    std::optional<QSizeF> windowSize(const AccessibilityWindow &window) const override;
    bool setWindowPosition(const AccessibilityWindow &window, QPointF position) override;
    bool setWindowSize(const AccessibilityWindow &window, QSizeF size) override;
    std::optional<bool> isFullScreen(const AccessibilityWindow &window) const override;
    bool setFullScreen(const AccessibilityWindow &window, bool fullScreen) override;
    bool setMinimized(const AccessibilityWindow &window, bool minimized) override;
    bool pressButton(const AccessibilityWindow &window, AccessibilityButton button) override;
    std::optional<QList<AccessibilityMenuItem>> firstMenuItems(std::int64_t) const override { return std::nullopt; }
    bool pressMenuItem(std::int64_t, std::uint64_t) override { return false; }

private:
    // Whether the name still stands for a window of that process.
    bool isOwned(const AccessibilityWindow &window) const;

    X11Windows &m_windows;
};

} // namespace tobrin::x11

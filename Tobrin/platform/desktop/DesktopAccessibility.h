#pragma once

#include "Tobrin/platform/Accessibility.h"

namespace tobrin::desktop {

// Linux and Windows have no permission that a user grants a program to watch and post input: there the process
// counts as trusted and no prompt exists (whether input can be watched is the input backend's to say). Where the
// system does ask (macOS), this backend cannot check, so it says not trusted rather than pretend.
class DesktopAccessibility : public Accessibility {
public:
    bool isTrusted() const override;
    bool isTrustedPrompting() override { return isTrusted(); }
    AccessibilitySettings openSettings() override { return openDesktopSettings(); }

    // Launches the desktop's accessibility settings when one is installed; else there is nothing to grant.
    static AccessibilitySettings openDesktopSettings();

    // Other applications' windows and menus need the window-system backend, which is not here yet: every read
    // finds nothing and every write or press fails, so callers take their script fallbacks.
    std::optional<AccessibilityWindow> focusedWindow(std::int64_t) const override { return std::nullopt; }
    QList<AccessibilityWindow> windows(std::int64_t) const override { return {}; }
    std::optional<QPointF> windowPosition(const AccessibilityWindow &) const override { return std::nullopt; }
    std::optional<QSizeF> windowSize(const AccessibilityWindow &) const override { return std::nullopt; }
    bool setWindowPosition(const AccessibilityWindow &, QPointF) override { return false; }
    bool setWindowSize(const AccessibilityWindow &, QSizeF) override { return false; }
    std::optional<bool> isFullScreen(const AccessibilityWindow &) const override { return std::nullopt; }
    bool setFullScreen(const AccessibilityWindow &, bool) override { return false; }
    bool setMinimized(const AccessibilityWindow &, bool) override { return false; }
    bool pressButton(const AccessibilityWindow &, AccessibilityButton) override { return false; }
    std::optional<QList<AccessibilityMenuItem>> firstMenuItems(std::int64_t) const override { return std::nullopt; }
    bool pressMenuItem(std::int64_t, std::uint64_t) override { return false; }
};

} // namespace tobrin::desktop

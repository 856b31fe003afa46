#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <optional>

namespace tobrin {

// A window of a running application as the Accessibility interface names it. Stays a valid name while the
// window exists; calls on a window that has gone fail.
struct AccessibilityWindow {
    std::int64_t processIdentifier = 0;
    std::uint64_t id = 0;

    friend bool operator==(const AccessibilityWindow &, const AccessibilityWindow &) = default;
};

// The buttons in a window's title bar that the program presses.
enum class AccessibilityButton : std::uint8_t { fullScreen, minimize };

// One item of a menu; the title is none when it cannot be read or is no text.
struct AccessibilityMenuItem {
    std::uint64_t id = 0;
    std::optional<QString> title;

    friend bool operator==(const AccessibilityMenuItem &, const AccessibilityMenuItem &) = default;
};

// How the settings of the permission open.
enum class AccessibilitySettings : std::uint8_t {
    // Through the system's own script, which the caller runs.
    systemScript,
    // The desktop's accessibility settings were asked to open.
    opened,
    // The desktop asks for no such permission and has no accessibility settings installed.
    notNeeded,
};

// The system's Accessibility interface: the permission to watch and post input and to control other
// applications' windows.
class Accessibility {
public:
    virtual ~Accessibility() = default;

    // True when the process is trusted for Accessibility; never shows anything.
    virtual bool isTrusted() const = 0;

    // The same answer, but when the process is not trusted the system shows its own prompt asking the user to
    // grant it; returns at once without waiting for the user.
    virtual bool isTrustedPrompting() = 0;

    // Opens the desktop's settings for the permission where it has them, without a shell; does not wait.
    virtual AccessibilitySettings openSettings() = 0;

    // Windows of other applications. Coordinates are points from the top left of the primary screen, y growing
    // downwards. Every call fails (none, empty or false) without the permission or when the application does not
    // answer; a write that reports success may still have been ignored by the application.

    // The application's focused window; none when the read fails or names none.
    virtual std::optional<AccessibilityWindow> focusedWindow(std::int64_t processIdentifier) const = 0;
    // The application's windows in its order; empty when the read fails.
    virtual QList<AccessibilityWindow> windows(std::int64_t processIdentifier) const = 0;
    // The window's top-left corner and size; none when the read fails.
    virtual std::optional<QPointF> windowPosition(const AccessibilityWindow &window) const = 0;
    virtual std::optional<QSizeF> windowSize(const AccessibilityWindow &window) const = 0;
    // True when the window took the request.
    virtual bool setWindowPosition(const AccessibilityWindow &window, QPointF position) = 0;
    virtual bool setWindowSize(const AccessibilityWindow &window, QSizeF size) = 0;
    // Whether the window is in full screen; none when the read fails or the value is no Boolean.
    virtual std::optional<bool> isFullScreen(const AccessibilityWindow &window) const = 0;
    virtual bool setFullScreen(const AccessibilityWindow &window, bool fullScreen) = 0;
    virtual bool setMinimized(const AccessibilityWindow &window, bool minimized) = 0;
    // Presses the window's button; false when the window has none or the press failed.
    virtual bool pressButton(const AccessibilityWindow &window, AccessibilityButton button) = 0;

    // The items of the first menu of the application's menu bar (the system menu); none when the menu bar, its
    // first item or that item's menu cannot be read or has no children.
    virtual std::optional<QList<AccessibilityMenuItem>> firstMenuItems(std::int64_t processIdentifier) const = 0;
    // Presses an item that firstMenuItems listed; false when it could not be pressed.
    virtual bool pressMenuItem(std::int64_t processIdentifier, std::uint64_t itemId) = 0;
};

} // namespace tobrin

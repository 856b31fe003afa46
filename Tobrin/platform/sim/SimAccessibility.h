#pragma once

#include "Tobrin/platform/Accessibility.h"

#include <QHash>
#include <QJsonValue>

namespace tobrin::sim {

class SimTrace;

// The simulated Accessibility permission: tests decide whether the process is trusted. Each system prompt that
// would appear is recorded as trace kind "accessibilityPrompt".
// The windows and system menus of other applications live here too, with what each application lets the program
// read, set and press. Without the permission every window call fails. Each write and press is recorded as trace
// kind "window" (pid, window, action "position", "size", "fullScreen", "minimized", "press" or "menu", the value
// or button or title, and ok); reads record nothing.
class SimAccessibility : public Accessibility {
public:
    explicit SimAccessibility(SimTrace &trace);

    bool isTrusted() const override { return m_trusted; }
    bool isTrustedPrompting() override;
    // The answer set by setSettingsRoute (the system's script until set); records kind "accessibilitySettings".
    AccessibilitySettings openSettings() override;
    void setSettingsRoute(AccessibilitySettings route) { m_settingsRoute = route; }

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
    std::optional<QList<AccessibilityMenuItem>> firstMenuItems(std::int64_t processIdentifier) const override;
    bool pressMenuItem(std::int64_t processIdentifier, std::uint64_t itemId) override;

    // A title-bar button: missing, present and working, or present but failing when pressed.
    enum class Button : std::uint8_t { absent, works, fails };

    // One window of another application and what the application allows on it.
    struct Window {
        QPointF position;
        QSizeF size;
        // None: the full-screen attribute holds no Boolean.
        std::optional<bool> fullScreen = false;
        bool minimized = false;
        bool positionReadable = true;
        bool sizeReadable = true;
        bool positionSettable = true;
        bool sizeSettable = true;
        bool fullScreenReadable = true;
        bool fullScreenSettable = true;
        bool minimizedSettable = true;
        // A working button toggles full screen or minimises the window.
        Button fullScreenButton = Button::absent;
        Button minimizeButton = Button::works;
    };

    struct MenuItem {
        std::optional<QString> title;
        bool pressable = true;
    };

    // Adds a window to the application; the first added is its focused window. Returns the window's id.
    std::uint64_t addWindow(std::int64_t processIdentifier, const Window &window);
    // The ids of the application's windows, whatever the application or the permission allows.
    QList<std::uint64_t> windowIds(std::int64_t processIdentifier) const;
    // The window's state now; none when the application has no such window.
    std::optional<Window> window(std::int64_t processIdentifier, std::uint64_t id) const;
    // Which window the application reports as focused; none makes it report none (the window list still answers).
    void setFocusedWindow(std::int64_t processIdentifier, std::optional<std::uint64_t> id);
    // Whether the application answers the focused-window and window-list reads at all.
    void setWindowReadsWork(std::int64_t processIdentifier, bool focusedReadable, bool windowsReadable);
    // The items of the application's system menu; none makes its menu bar unreadable.
    void setFirstMenu(std::int64_t processIdentifier, std::optional<QList<MenuItem>> items);
    // Forgets every window and menu of every application.
    void clearWindows() { m_apps.clear(); }

    void setTrusted(bool trusted) { m_trusted = trusted; }
    // Questions asked with the prompt option, and prompts the system showed for them.
    int promptRequests() const { return m_promptRequests; }
    int promptsShown() const { return m_promptsShown; }

private:
    AccessibilitySettings m_settingsRoute = AccessibilitySettings::systemScript;
    struct App {
        QList<std::pair<std::uint64_t, Window>> windows;
        std::optional<std::uint64_t> focused;
        bool focusedReadable = true;
        bool windowsReadable = true;
        std::optional<QList<MenuItem>> menu;
    };
    const Window *find(const AccessibilityWindow &window) const;
    Window *find(const AccessibilityWindow &window);
    bool write(const AccessibilityWindow &window, const QString &action, const QJsonValue &value, bool ok);

    SimTrace &m_trace;
    QHash<std::int64_t, App> m_apps;
    std::uint64_t m_nextWindowId = 1;
    bool m_trusted = true;
    int m_promptRequests = 0;
    int m_promptsShown = 0;
};

} // namespace tobrin::sim

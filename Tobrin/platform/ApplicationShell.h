#pragma once

#include "Tobrin/platform/Workspace.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <optional>

namespace tobrin {

// The program as an application among others on the desktop.
class ApplicationShell {
public:
    virtual ~ApplicationShell() = default;

    // True while the program is the active application (its windows get the keyboard).
    virtual bool isActive() const = 0;

    using WindowId = std::uint64_t;

    // One of the program's own top-level windows: an ordinary window or a floating panel. Menus, tool tips and
    // dialogs are never listed.
    struct Window {
        WindowId id = 0;
        QString title;
        bool isPanel = false;
        bool isVisible = false;
        bool isMiniaturized = false;
    };

    // Receives the application's life-cycle events, on the main thread.
    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void applicationDidFinishLaunching() = 0;
        // False keeps the program running when its last window closes.
        virtual bool applicationShouldTerminateAfterLastWindowClosed() = 0;
        // The user started the program again while it runs; true when the delegate handled it.
        virtual bool applicationShouldHandleReopen(bool hasVisibleWindows) = 0;
        virtual void applicationDidBecomeActive() = 0;
        virtual void openUrls(const QList<QUrl> &urls) = 0;
        virtual void applicationWillTerminate() = 0;
    };

    // Receives the events of the windows it is the delegate of, on the main thread.
    class WindowDelegate {
    public:
        virtual ~WindowDelegate() = default;
        // False keeps the window from closing.
        virtual bool windowShouldClose(WindowId window) = 0;
        virtual void windowWillMiniaturize(WindowId window) = 0;
        virtual void windowDidBecomeKey(WindowId window) = 0;
        virtual void windowDidResignKey(WindowId window) = 0;
    };

    // The delegate that hears the application's events; none to stop them. The shell does not own it.
    virtual void setDelegate(Delegate *delegate) = 0;

    using ObserverId = std::uint64_t;
    // Calls the observer on the main thread each time the program becomes the active application, after the
    // delegate has heard it; the id removes it.
    virtual ObserverId addActivationObserver(std::function<void()> observer) = 0;
    // Stops calling the observer; unknown ids are ignored.
    virtual void removeActivationObserver(ObserverId id) = 0;
    // Calls the observer on the main thread each time the program stops being the active application (another
    // application has the keyboard now); the id removes it.
    virtual ObserverId addDeactivationObserver(std::function<void()> observer) = 0;
    // Stops calling the observer; unknown ids are ignored.
    virtual void removeDeactivationObserver(ObserverId id) = 0;

    virtual ActivationPolicy activationPolicy() const = 0;
    virtual void setActivationPolicy(ActivationPolicy policy) = 0;
    // Makes the program the active application. Where activation belongs to a window, a floating panel on screen
    // takes it before the program's other windows.
    virtual void activate() = 0;
    // Asks the program to quit; the delegate hears applicationWillTerminate before it ends.
    virtual void terminate() = 0;

    // The program's windows in the application's order, hidden ones included.
    virtual QList<Window> windows() const = 0;
    // The window while it still exists.
    virtual std::optional<Window> window(WindowId id) const = 0;
    // Shows or hides the window without closing it (unknown ids are ignored, as in every window call).
    virtual void setWindowVisible(WindowId id, bool visible) = 0;
    virtual void deminiaturize(WindowId id) = 0;
    // Makes the window the one that gets the keyboard and puts it in front of the program's windows.
    virtual void makeKeyAndOrderFront(WindowId id) = 0;
    // Puts the window in front of every application's windows, even while the program is not active.
    virtual void orderFrontRegardless(WindowId id) = 0;
    // Takes the window off the screen; it stays alive and can be shown again.
    virtual void orderOut(WindowId id) = 0;
    // The delegate that the window asks before closing and tells of its key state; none to stop it.
    virtual void setWindowDelegate(WindowId id, WindowDelegate *delegate) = 0;

    // Opens the studio window's scene: creates its window when the program has none and shows it.
    virtual void openStudioScene() = 0;
};

} // namespace tobrin

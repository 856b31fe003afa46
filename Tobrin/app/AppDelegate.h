#pragma once

#include "Tobrin/platform/ApplicationShell.h"

#include <QObject>

namespace tobrin {

class BackgroundModeManager;
class EventTapManager;
class RuntimeLog;
class FnKeyModeHelper;
class Scheduler;

// Starts the program when launching has finished, answers the application's reopen, activation, URL and
// termination events, and, as the studio window's delegate, turns closing it into hiding it. Main thread only.
class AppDelegate : public QObject, public ApplicationShell::Delegate, public ApplicationShell::WindowDelegate {
    Q_OBJECT
public:
    AppDelegate(ApplicationShell &shell, Scheduler &scheduler, BackgroundModeManager &backgroundMode,
        EventTapManager &eventTap, FnKeyModeHelper &fnKeyMode, RuntimeLog &log, QObject *parent = nullptr);

    // True from a launch recognised as a launch at login until the program is first activated.
    bool isStartupLaunch() const { return m_isStartupLaunch; }

    // Records the window as the studio window and becomes its delegate, so closing it hides it.
    void adoptStudioWindow(ApplicationShell::WindowId window);

    void applicationDidFinishLaunching() override;
    bool applicationShouldTerminateAfterLastWindowClosed() override { return false; }
    bool applicationShouldHandleReopen(bool hasVisibleWindows) override;
    void applicationDidBecomeActive() override;
    void openUrls(const QList<QUrl> &urls) override;
    void applicationWillTerminate() override;

    bool windowShouldClose(ApplicationShell::WindowId window) override;
    void windowWillMiniaturize(ApplicationShell::WindowId) override { }
    void windowDidBecomeKey(ApplicationShell::WindowId window) override;
    void windowDidResignKey(ApplicationShell::WindowId) override { }

private:
    void startKeyInterception();
    // The second half of the launch, one turn of the main loop later.
    void finishLaunchOnNextTurn();

    ApplicationShell &m_shell;
    Scheduler &m_scheduler;
    BackgroundModeManager &m_backgroundMode;
    EventTapManager &m_eventTap;
    FnKeyModeHelper &m_fnKeyMode;
    RuntimeLog &m_log;
    bool m_isStartupLaunch = false;
    // Another start or a link asked for the studio before the launch was finished: a launch at login then does not
    // hide it again.
    bool m_studioAskedFor = false;
};

} // namespace tobrin

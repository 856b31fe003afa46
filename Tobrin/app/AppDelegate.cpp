/*
 * Launching runs in two halves. The first starts key interception, works out whether this was a
 * startup launch and brings the Dock policy and login registration in line. The second, one
 * main-loop turn later, takes over the existing windows and then hides or opens the studio. A
 * reopen or URL event that arrives between the two sets a flag that the second half reads. Closing
 * a window is answered with a refusal and a hide, and the background manager is told so that the
 * Dock policy follows.
 */
#include "Tobrin/app/AppDelegate.h"

#include "Tobrin/app/BackgroundModeManager.h"
#include "Tobrin/engine/EventTapManager.h"
#include "Tobrin/engine/FnKeyModeHelper.h"
#include "Tobrin/engine/RuntimeLog.h"
#include "Tobrin/platform/Scheduler.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

QString boolText(bool value) { return value ? u"true"_s : u"false"_s; }

// Seam: the interception's start arrives with the engine's input roads; until the manager offers start(),
// launching goes on without it.
template <class Manager> void startIfOffered(Manager &manager)
{
    // The test is made at compile time. Since Manager is a template parameter, the call is
    // discarded for a type without start() instead of failing to build.
    if constexpr (requires { manager.start(); })
        manager.start();
}

} // namespace

AppDelegate::AppDelegate(ApplicationShell &shell, Scheduler &scheduler, BackgroundModeManager &backgroundMode,
    EventTapManager &eventTap, FnKeyModeHelper &fnKeyMode, RuntimeLog &log, QObject *parent)
    : QObject(parent)
    , m_shell(shell)
    , m_scheduler(scheduler)
    , m_backgroundMode(backgroundMode)
    , m_eventTap(eventTap)
    , m_fnKeyMode(fnKeyMode)
    , m_log(log)
{
}

void AppDelegate::startKeyInterception() { startIfOffered(m_eventTap); }

void AppDelegate::applicationDidFinishLaunching()
{
    // Qt windows neither beep for unhandled keys nor refuse to minimise, so no window behaviour is patched here.
    startKeyInterception();
    // Stored before the second half is queued, because that step reads the flag and does not ask
    // the manager again.
    m_isStartupLaunch = m_backgroundMode.wasLaunchedAtStartupOrLogin();
    m_log.write(u"[Tobrin] App launched. wasStartup: "_s + boolText(m_isStartupLaunch) + u", dockMode: "_s
        + rawValue(m_backgroundMode.startupDockMode()));
    m_backgroundMode.updateActivationPolicy();
    m_backgroundMode.syncOpenAtStartupRegistration(m_backgroundMode.openAtStartup());
    finishLaunchOnNextTurn();
}

void AppDelegate::finishLaunchOnNextTurn()
{
    // The pointer turns null when the delegate is destroyed, so a turn that comes too late returns
    // without touching it.
    QPointer<AppDelegate> self(this);
    m_scheduler.nextTurn([self] {
        if (!self)
            return;
        for (const ApplicationShell::Window &window : self->m_shell.windows()) {
            if (window.isPanel)
                continue;
            self->m_shell.setWindowDelegate(window.id, self.data());
            // Each pass overwrites the stored window, so with several non-panel windows the last
            // one listed stays the main window.
            self->m_backgroundMode.setMainWindow(window.id);
        }
        // A login launch with no request hides the studio. If a reopen came first,
        // m_studioAskedFor is true and the other branch opens it.
        if (self->m_isStartupLaunch && !self->m_studioAskedFor) {
            self->m_backgroundMode.hideStudioWindow();
            self->m_log.write(u"[Tobrin] Startup launch handled. Policy: "_s
                + QString::number(static_cast<int>(self->m_shell.activationPolicy())));
        } else {
            self->m_backgroundMode.openStudioWindow();
        }
    });
}

void AppDelegate::adoptStudioWindow(ApplicationShell::WindowId window)
{
    m_backgroundMode.setMainWindow(window);
    m_shell.setWindowDelegate(window, this);
}

bool AppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows)
{
    m_log.write(u"[Tobrin] applicationShouldHandleReopen called! hasVisibleWindows: "_s + boolText(hasVisibleWindows));
    m_studioAskedFor = true;
    m_backgroundMode.openStudioWindow();
    return true;
}

void AppDelegate::applicationDidBecomeActive()
{
    if (!m_isStartupLaunch)
        return;
    m_isStartupLaunch = false;
    m_log.write(u"[Tobrin] Completed silent startup activation."_s);
}

void AppDelegate::openUrls(const QList<QUrl> &urls)
{
    Q_UNUSED(urls); // any URL only brings the studio up
    m_studioAskedFor = true;
    m_backgroundMode.openStudioWindow();
}

void AppDelegate::applicationWillTerminate() { m_fnKeyMode.restoreAppleDefaults(); }

bool AppDelegate::windowShouldClose(ApplicationShell::WindowId window)
{
    m_shell.orderOut(window);
    m_backgroundMode.setStudioWindowVisible(false);
    m_backgroundMode.updateActivationPolicy();
    // Refusing the close keeps the window alive while hidden, so openStudioWindow() can bring the
    // same one back.
    return false;
}

void AppDelegate::windowDidBecomeKey(ApplicationShell::WindowId window)
{
    const std::optional<ApplicationShell::Window> info = m_shell.window(window);
    // A panel that takes the focus must not replace the stored studio window or count as the
    // studio being visible.
    if (!info || info->isPanel || !info->isVisible)
        return;
    m_backgroundMode.setMainWindow(window);
    m_backgroundMode.setStudioWindowVisible(true);
}

} // namespace tobrin

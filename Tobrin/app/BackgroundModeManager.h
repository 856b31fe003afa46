#pragma once

#include "Tobrin/app/BackgroundBehavior.h"
#include "Tobrin/app/StartupDockMode.h"
#include "Tobrin/platform/ApplicationShell.h"
#include "Tobrin/platform/StudioWindowService.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <optional>

namespace tobrin {

class Clock;
class LoginItems;
class RuntimeLog;
class ProcessInfo;
class Scheduler;
class ScriptRunner;
class SettingsStore;

// Decides whether the program shows a Dock icon, shows and hides the studio window, and keeps the start-up and
// background settings with the open-at-login registration in line with them. Main thread only.
class BackgroundModeManager : public QObject, public StudioWindowService {
    Q_OBJECT
    Q_PROPERTY(bool openAtStartup READ openAtStartup WRITE setOpenAtStartup NOTIFY openAtStartupChanged)
    Q_PROPERTY(tobrin::StartupDockMode startupDockMode READ startupDockMode WRITE setStartupDockMode NOTIFY
            startupDockModeChanged)
    Q_PROPERTY(tobrin::BackgroundBehavior behavior READ behavior WRITE setBehavior NOTIFY behaviorChanged)
    Q_PROPERTY(bool isStudioWindowVisible READ isStudioWindowVisible WRITE setStudioWindowVisible NOTIFY
            studioWindowVisibleChanged)
    Q_PROPERTY(bool isGlobalSummonShortcutEnabled READ isGlobalSummonShortcutEnabled WRITE
            setGlobalSummonShortcutEnabled NOTIFY globalSummonShortcutEnabledChanged)
    Q_PROPERTY(bool closeWindowHidesToBackground READ closeWindowHidesToBackground WRITE setCloseWindowHidesToBackground
            NOTIFY closeWindowHidesToBackgroundChanged)
    Q_PROPERTY(bool zeroPowerIdleEngine READ zeroPowerIdleEngine WRITE setZeroPowerIdleEngine NOTIFY
            zeroPowerIdleEngineChanged)
    Q_PROPERTY(bool showMenuBarIcon READ showMenuBarIcon WRITE setShowMenuBarIcon NOTIFY showMenuBarIconChanged)

public:
    // A launch while the system has been up for less than this counts as a launch at login.
    static constexpr double kLoginUptimeBound = 120.0;
    static constexpr QStringView openStudioUrl = u"tobrin://open-studio";

    // Reads the settings and applies the activation policy; registers nothing yet.
    BackgroundModeManager(ApplicationShell &shell, SettingsStore &settings, LoginItems &loginItems,
        ScriptRunner &scripts, const ProcessInfo &process, const Clock &clock, Scheduler &scheduler, RuntimeLog &log,
        QObject *parent = nullptr);
    ~BackgroundModeManager() override;

    // The studio window; none once it is gone.
    std::optional<ApplicationShell::WindowId> mainWindow() const;
    void setMainWindow(std::optional<ApplicationShell::WindowId> window) { m_mainWindow = window; }

    // What opens the studio window's scene; installed by the studio window's content, replacing any earlier one.
    void setOpenWindowAction(std::function<void()> action) { m_openWindowAction = std::move(action); }

    bool openAtStartup() const { return m_openAtStartup; }
    void setOpenAtStartup(bool on);
    StartupDockMode startupDockMode() const { return m_startupDockMode; }
    void setStartupDockMode(StartupDockMode mode);
    BackgroundBehavior behavior() const { return m_behavior; }
    void setBehavior(BackgroundBehavior behavior);
    bool isStudioWindowVisible() const override { return m_studioWindowVisible; }
    void setStudioWindowVisible(bool visible);
    bool isGlobalSummonShortcutEnabled() const override { return m_globalSummonShortcutEnabled; }
    void setGlobalSummonShortcutEnabled(bool on);
    ObserverId addChangeObserver(std::function<void()> observer) override;
    void removeChangeObserver(ObserverId id) override;
    bool closeWindowHidesToBackground() const { return m_closeWindowHidesToBackground; }
    void setCloseWindowHidesToBackground(bool on);
    bool zeroPowerIdleEngine() const { return m_zeroPowerIdleEngine; }
    void setZeroPowerIdleEngine(bool on);
    bool showMenuBarIcon() const { return m_showMenuBarIcon; }
    void setShowMenuBarIcon(bool on);

    // True exactly while the Dock mode is hideFromDock; writing sets the mode with its effect.
    bool isBackgroundModeEnabled() const { return m_startupDockMode == StartupDockMode::hideFromDock; }
    void setBackgroundModeEnabled(bool enabled);

    // Regular while the mode is showInDock or the studio window is visible, else accessory; set only on change.
    void updateActivationPolicy();
    // Shows the studio window and brings the program to the front.
    void openStudioWindow() override;
    // Takes every window of the program except floating panels off the screen, without closing any.
    void hideStudioWindow();
    void applyInitialPolicy();
    // Writes the default settings with their effects, then removes them from the store.
    void resetToFactoryDefaults();

    // Whether this launch came from the login: a startup argument, else an uptime under 120 s.
    bool wasLaunchedAtStartupOrLogin() const;
    // Registers or unregisters the program to open at login, and queues the login-item script. Scripts run one
    // at a time in the order asked, and a request that is overtaken while waiting is dropped, so the last one
    // always decides.
    void syncOpenAtStartupRegistration(bool enabled);

    // The login-item script for the application's name and path.
    static QString loginItemScript(bool enable, const QString &name, const QString &path);

Q_SIGNALS:
    void openAtStartupChanged();
    void startupDockModeChanged();
    void behaviorChanged();
    void studioWindowVisibleChanged();
    void globalSummonShortcutEnabledChanged();
    // After the window was shown or hidden or the summon switch was set; feeds the change observers.
    void studioWindowChanged();
    void closeWindowHidesToBackgroundChanged();
    void zeroPowerIdleEngineChanged();
    void showMenuBarIconChanged();

private:
    // Makes the window visible, brings it back from the Dock and puts it in front.
    void restoreWindow(ApplicationShell::WindowId id);
    void queueLoginItemScript(QString source);
    void runNextLoginItemScript();

    ApplicationShell &m_shell;
    SettingsStore &m_settings;
    LoginItems &m_loginItems;
    ScriptRunner &m_scripts;
    const ProcessInfo &m_process;
    const Clock &m_clock;
    Scheduler &m_scheduler;
    RuntimeLog &m_log;

    std::optional<ApplicationShell::WindowId> m_mainWindow;
    std::function<void()> m_openWindowAction;
    bool m_openAtStartup = true;
    StartupDockMode m_startupDockMode = StartupDockMode::hideFromDock;
    BackgroundBehavior m_behavior = BackgroundBehavior::menuBarOnly;
    bool m_closeWindowHidesToBackground = true;
    bool m_zeroPowerIdleEngine = true;
    bool m_showMenuBarIcon = true;
    bool m_globalSummonShortcutEnabled = true;
    bool m_studioWindowVisible = false;
    std::map<ObserverId, QMetaObject::Connection> m_changeObservers;
    ObserverId m_nextChangeObserver = 1;

    std::optional<QString> m_pendingLoginItemScript;
    bool m_loginItemScriptRunning = false;
};

} // namespace tobrin

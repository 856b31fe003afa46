/*
 * Settings, studio window visibility and the Dock policy meet here. The setters store the new
 * value in memory, announce it, and for the persistent settings write it to the store before
 * applying its effect. Both the Dock mode and the window's visibility feed
 * updateActivationPolicy(), which derives the policy from them afresh. Open-at-login goes two
 * ways: a direct registration, and an AppleScript run in the background through a queue with one
 * waiting place. The queue's state is changed on the main loop, and the background step reports
 * back there.
 */
#include "Tobrin/app/BackgroundModeManager.h"

#include "Tobrin/engine/RuntimeLog.h"
#include "Tobrin/model/Settings.h"
#include "Tobrin/platform/Clock.h"
#include "Tobrin/platform/LoginItems.h"
#include "Tobrin/platform/ProcessInfo.h"
#include "Tobrin/platform/Scheduler.h"
#include "Tobrin/platform/ScriptRunner.h"
#include "Tobrin/platform/SettingsStore.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

// The contents of an AppleScript string literal.
QString scriptLiteral(const QString &text)
{
    QString out = text;
    // Backslashes must go first. The text a"b becomes a\"b, but with the quotes escaped first the
    // new backslash would itself be doubled and the quote would end the literal.
    out.replace(u'\\', u"\\\\"_s);
    out.replace(u'"', u"\\\""_s);
    return out;
}

constexpr QStringView kTestHostBundleId = u"com.apple.dt.xctest.tool";

} // namespace

BackgroundModeManager::BackgroundModeManager(ApplicationShell &shell, SettingsStore &settings, LoginItems &loginItems,
    ScriptRunner &scripts, const ProcessInfo &process, const Clock &clock, Scheduler &scheduler, RuntimeLog &log,
    QObject *parent)
    : QObject(parent)
    , m_shell(shell)
    , m_settings(settings)
    , m_loginItems(loginItems)
    , m_scripts(scripts)
    , m_process(process)
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_log(log)
{
    m_openAtStartup = readSetting(m_settings, setting::openAtStartup);
    // A stored mode wins. When it is absent or not recognised, the older on/off setting decides:
    // true means hideFromDock, false means showInDock.
    if (const auto mode = fromRaw<StartupDockMode>(readSetting(m_settings, setting::startupDockMode)))
        m_startupDockMode = *mode;
    else
        m_startupDockMode = readSetting(m_settings, setting::legacyBackgroundMode) ? StartupDockMode::hideFromDock
                                                                                   : StartupDockMode::showInDock;
    m_behavior = fromRaw<BackgroundBehavior>(readSetting(m_settings, setting::backgroundBehavior))
                     .value_or(BackgroundBehavior::menuBarOnly);
    m_studioWindowVisible = false;
    Q_EMIT studioWindowVisibleChanged();
    updateActivationPolicy();
}

BackgroundModeManager::~BackgroundModeManager() = default;

std::optional<ApplicationShell::WindowId> BackgroundModeManager::mainWindow() const
{
    // A weak reference: a window that is gone reads as none.
    if (m_mainWindow && m_shell.window(*m_mainWindow))
        return m_mainWindow;
    return std::nullopt;
}

void BackgroundModeManager::setOpenAtStartup(bool on)
{
    // The field changes before the signal goes out, so a slot that reads the getter sees the new
    // value.
    m_openAtStartup = on;
    Q_EMIT openAtStartupChanged();
    writeSetting(m_settings, setting::openAtStartup, on);
    syncOpenAtStartupRegistration(on);
}

void BackgroundModeManager::setStartupDockMode(StartupDockMode mode)
{
    m_startupDockMode = mode;
    Q_EMIT startupDockModeChanged();
    writeSetting(m_settings, setting::startupDockMode, rawValue(mode));
    // The older setting is kept in step, so the constructor's fallback arrives at the same mode if
    // the newer one cannot be read.
    writeSetting(m_settings, setting::legacyBackgroundMode, mode == StartupDockMode::hideFromDock);
    updateActivationPolicy();
}

void BackgroundModeManager::setBehavior(BackgroundBehavior behavior)
{
    m_behavior = behavior;
    Q_EMIT behaviorChanged();
    writeSetting(m_settings, setting::backgroundBehavior, rawValue(behavior));
    // The policy does not depend on m_behavior, so the Dock icon still follows the Dock mode and
    // the window's visibility.
    updateActivationPolicy();
}

void BackgroundModeManager::setStudioWindowVisible(bool visible)
{
    // There is no check for an unchanged value: setting true twice signals twice. The policy is
    // settled before studioWindowChanged goes out, so the change observers run with the Dock state
    // already updated.
    m_studioWindowVisible = visible;
    Q_EMIT studioWindowVisibleChanged();
    updateActivationPolicy();
    Q_EMIT studioWindowChanged();
}

void BackgroundModeManager::setGlobalSummonShortcutEnabled(bool on)
{
    m_globalSummonShortcutEnabled = on;
    Q_EMIT globalSummonShortcutEnabledChanged();
    Q_EMIT studioWindowChanged();
}

StudioWindowService::ObserverId BackgroundModeManager::addChangeObserver(std::function<void()> observer)
{
    // Ids count up from 1 and are not reused after a removal, so an old id cannot remove a later
    // observer. With the manager as both sender and context, the connections end with it.
    const ObserverId id = m_nextChangeObserver++;
    m_changeObservers.emplace(
        id, connect(this, &BackgroundModeManager::studioWindowChanged, this, std::move(observer)));
    return id;
}

void BackgroundModeManager::removeChangeObserver(ObserverId id)
{
    const auto found = m_changeObservers.find(id);
    // An id that is unknown or already removed is ignored, so removing twice does no harm.
    if (found == m_changeObservers.end())
        return;
    disconnect(found->second);
    m_changeObservers.erase(found);
}

void BackgroundModeManager::setCloseWindowHidesToBackground(bool on)
{
    m_closeWindowHidesToBackground = on;
    Q_EMIT closeWindowHidesToBackgroundChanged();
}

void BackgroundModeManager::setZeroPowerIdleEngine(bool on)
{
    m_zeroPowerIdleEngine = on;
    Q_EMIT zeroPowerIdleEngineChanged();
}

void BackgroundModeManager::setShowMenuBarIcon(bool on)
{
    m_showMenuBarIcon = on;
    Q_EMIT showMenuBarIconChanged();
}

void BackgroundModeManager::setBackgroundModeEnabled(bool enabled)
{
    setStartupDockMode(enabled ? StartupDockMode::hideFromDock : StartupDockMode::showInDock);
}

void BackgroundModeManager::updateActivationPolicy()
{
    // In hideFromDock mode with the window hidden this gives accessory. Opening the window turns
    // it to regular, and hiding the window turns it back. In showInDock mode the visibility makes
    // no difference.
    const ActivationPolicy wanted = m_startupDockMode == StartupDockMode::showInDock || m_studioWindowVisible
        ? ActivationPolicy::regular
        : ActivationPolicy::accessory;
    if (m_shell.activationPolicy() != wanted)
        m_shell.setActivationPolicy(wanted);
}

void BackgroundModeManager::restoreWindow(ApplicationShell::WindowId id)
{
    m_shell.setWindowVisible(id, true);
    // Looked up afresh after the window was made visible, and tested for presence, because the
    // window may be gone by now.
    if (const auto window = m_shell.window(id); window && window->isMiniaturized)
        m_shell.deminiaturize(id);
    m_shell.makeKeyAndOrderFront(id);
    m_shell.orderFrontRegardless(id);
}

void BackgroundModeManager::openStudioWindow()
{
    // Marking the window visible first makes the policy regular, whatever the Dock mode, before
    // the program is activated and its windows are ordered to the front.
    setStudioWindowVisible(true);
    updateActivationPolicy();
    // The loop below walks this list as it stood before any window was restored, which is why it
    // asks the shell again about each id.
    const QList<ApplicationShell::Window> windows = m_shell.windows();
    m_log.write(u"[Tobrin] openStudioWindow invoked. Current policy: %1, window count: %2"_s
                    .arg(static_cast<int>(m_shell.activationPolicy()))
                    .arg(windows.size()));
    if (m_shell.activationPolicy() != ActivationPolicy::regular)
        m_shell.setActivationPolicy(ActivationPolicy::regular);
    m_shell.activate();

    bool found = false;
    if (const auto stored = mainWindow()) {
        restoreWindow(*stored);
        found = true;
        m_log.write(u"[Tobrin] Restored stored mainWindow: "_s
            + m_shell.window(*stored).value_or(ApplicationShell::Window {}).title);
    }
    for (const ApplicationShell::Window &window : windows) {
        // A window closed by an earlier step's callbacks is skipped.
        if (window.isPanel || !m_shell.window(window.id))
            continue;
        // Restoring puts a window in front of the ones before it, so with several the last one
        // listed ends up foremost.
        restoreWindow(window.id);
        found = true;
        m_log.write(u"[Tobrin] Restored window: "_s + m_shell.window(window.id).value_or(window).title);
    }
    if (found)
        return;
    // Reached when there is neither a stored window nor a non-panel one to restore, so a new scene
    // is needed. The installed action takes precedence over the shell's own way of opening it.
    if (m_openWindowAction)
        m_openWindowAction();
    else
        m_shell.openStudioScene(); // opened here: sending our own URL to the system would come straight back
}

void BackgroundModeManager::hideStudioWindow()
{
    // Visibility drops first, so in hideFromDock mode the policy is accessory before the windows
    // leave the screen.
    setStudioWindowVisible(false);
    updateActivationPolicy();
    for (const ApplicationShell::Window &window : m_shell.windows()) {
        if (!window.isPanel)
            m_shell.orderOut(window.id);
    }
    updateActivationPolicy();
}

void BackgroundModeManager::applyInitialPolicy()
{
    updateActivationPolicy();
    syncOpenAtStartupRegistration(m_openAtStartup);
}

void BackgroundModeManager::resetToFactoryDefaults()
{
    setOpenAtStartup(true);
    setStartupDockMode(StartupDockMode::hideFromDock);
    setBehavior(BackgroundBehavior::menuBarOnly);
    // The removals must follow the setters, since the setters write these same settings and would
    // put them back. The store is left without an explicit choice, so the next start reads the
    // defaults.
    removeSetting(m_settings, setting::openAtStartup);
    removeSetting(m_settings, setting::startupDockMode);
    removeSetting(m_settings, setting::legacyBackgroundMode);
    removeSetting(m_settings, setting::backgroundBehavior);
    syncOpenAtStartupRegistration(true);
    updateActivationPolicy();
}

bool BackgroundModeManager::wasLaunchedAtStartupOrLogin() const
{
    // A marker must equal a whole argument: "--startup" counts, "--startup=1" does not. Without a
    // marker the uptime decides, so 95 s gives true and exactly 120 s gives false.
    const QStringList arguments = m_process.arguments();
    for (const QStringView marker : { u"--startup", u"--background", u"-loginItem" }) {
        if (arguments.contains(marker.toString()))
            return true;
    }
    // No login-item open event exists here: the arguments stand for it.
    return m_clock.uptime() < kLoginUptimeBound;
}

void BackgroundModeManager::syncOpenAtStartupRegistration(bool enabled)
{
    const LoginItems::Status status = m_loginItems.status();
    // Registration is attempted for any status other than enabled, but unregistering needs the
    // status to be enabled. An error is logged and does not stop the login-item script below from
    // being queued.
    if (enabled && status != LoginItems::Status::enabled) {
        if (const auto error = m_loginItems.registerMainApp())
            m_log.write(u"[Tobrin] SMAppService registration notice: "_s + *error);
        else
            m_log.write(u"[Tobrin] SMAppService registered main app for Open at Startup."_s);
    } else if (!enabled && status == LoginItems::Status::enabled) {
        if (const auto error = m_loginItems.unregisterMainApp())
            m_log.write(u"[Tobrin] SMAppService registration notice: "_s + *error);
        else
            m_log.write(u"[Tobrin] SMAppService unregistered main app from Open at Startup."_s);
    }

    const QString path = m_process.bundlePath();
    const QString name = m_process.bundleName().value_or(u"Tobrin"_s);
    // Under the test host the method ends here, after the registration step, so no script reaches
    // System Events.
    if (m_process.bundleIdentifier() == kTestHostBundleId)
        return;
    queueLoginItemScript(loginItemScript(enabled, name, path));
}

QString BackgroundModeManager::loginItemScript(bool enable, const QString &name, const QString &path)
{
    const QString quotedName = scriptLiteral(name);
    // The script looks for the item by name before acting, so running it again adds no second
    // item, and deleting an absent one is skipped. The name and the path are both escaped because
    // they stand inside quoted literals.
    if (enable) {
        return u"tell application \"System Events\"\n"
               u"    if not (exists login item \""_s
            + quotedName
            + u"\") then\n"
              u"        make new login item at end with properties {path:\""_s
            + scriptLiteral(path)
            + u"\", hidden:true}\n"
              u"    end if\n"
              u"end tell"_s;
    }
    return u"tell application \"System Events\"\n"
           u"    if exists login item \""_s
        + quotedName
        + u"\" then\n"
          u"        delete login item \""_s
        + quotedName
        + u"\"\n"
          u"    end if\n"
          u"end tell"_s;
}

void BackgroundModeManager::queueLoginItemScript(QString source)
{
    // Only the newest waiting request matters: an older one it overtakes would be undone by it anyway.
    m_pendingLoginItemScript = std::move(source);
    // While a script runs, the request just waits. If an enable is running and a disable and then
    // an enable arrive, the disable is replaced, and the last enable runs when the first has
    // finished.
    if (!m_loginItemScriptRunning)
        runNextLoginItemScript();
}

void BackgroundModeManager::runNextLoginItemScript()
{
    if (!m_pendingLoginItemScript)
        return;
    // Taking the script empties the slot before the work starts, so whatever is found there
    // afterwards is a newer request.
    QString source = *std::exchange(m_pendingLoginItemScript, std::nullopt);
    m_loginItemScriptRunning = true;
    QPointer<BackgroundModeManager> self(this);
    // The work holds the runner and the scheduler by reference, so both must outlive it. The
    // manager may go away meanwhile: it is reached through the guarded pointer, and not before the
    // result is back on the main loop.
    m_scheduler.background([self, &scripts = m_scripts, &scheduler = m_scheduler, source = std::move(source)] {
        const bool ran = scripts.run(source);
        scheduler.nextTurn([self, ran] {
            if (!self)
                return;
            if (!ran)
                self->m_log.write(
                    u"[Tobrin] System Events login item sync notice: the login-item script did not run"_s);
            // Cleared after a failure as well, so a script that did not run cannot block the
            // queue. It is not tried again. The flag must drop before the next call, which sets it
            // again if a request is waiting.
            self->m_loginItemScriptRunning = false;
            self->runNextLoginItemScript();
        });
    });
}

} // namespace tobrin

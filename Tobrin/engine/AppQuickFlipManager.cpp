/*
 * Switches between the application in front and the one used before it, or a configured companion.
 * Workspace activations feed a pair of remembered applications, current and previous, and a flip
 * reads the previous one. A flip does not update the pair itself: the activation it causes comes
 * back through the observer and does so. Remembered entries are looked up again before use, since
 * the application may have quit meanwhile. A small holder at the end creates the tracking object
 * on first request.
 */
#include "Tobrin/engine/AppQuickFlipManager.h"

#include "Tobrin/engine/StatusLine.h"
#include "Tobrin/engine/TargetApplication.h"
#include "Tobrin/engine/TestEnvironment.h"
#include "Tobrin/platform/ProcessInfo.h"
#include "Tobrin/platform/Scheduler.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

QString nameOr(const RunningApplication &application, const QString &fallback)
{
    return application.localizedName.isEmpty() ? fallback : application.localizedName;
}

} // namespace

// The current application starts as the one in front, so the first switch to another already has
// something to record as previous. Tracking begins in the body, once the members it relies on are
// set.
AppQuickFlipManager::AppQuickFlipManager(Workspace &workspace, Scheduler &scheduler,
    const TestEnvironment &testEnvironment, const ProcessInfo &process, StatusLine &statusLine, QObject *parent)
    : QObject(parent)
    , m_workspace(workspace)
    , m_scheduler(scheduler)
    , m_testEnvironment(testEnvironment)
    , m_process(process)
    , m_statusLine(statusLine)
    , m_currentApp(workspace.frontmostApplication())
{
    startTracking();
}

// Removing the observer stops new notifications; a turn already queued is caught by the guarded
// pointer instead.
AppQuickFlipManager::~AppQuickFlipManager() { m_workspace.removeActivationObserver(m_observer); }

void AppQuickFlipManager::startTracking()
{
    // Handled on a later turn, so an activation a flip causes is seen only after the flip has returned; the guard
    // drops a turn that comes after the manager is gone.
    m_observer
        = m_workspace.addActivationObserver([self = QPointer<AppQuickFlipManager>(this), &scheduler = m_scheduler](
                                                const std::optional<RunningApplication> &activated) {
              if (!activated)
                  return;
              // The application is copied into the queued call, because the reference passed to
              // the observer need not outlive the notification.
              scheduler.nextTurn([self, application = *activated] {
                  if (self)
                      self->handleAppActivation(application);
              });
          });
}

// With A current, activating B makes A previous and B current; activating B again leaves A as
// previous. This program and applications without the regular policy are skipped, so opening one
// of its own windows does not disturb the pair. The previous application must be set first,
// because it is taken from the current one.
void AppQuickFlipManager::handleAppActivation(const RunningApplication &application)
{
    if (isProgram(application) || application.activationPolicy != ActivationPolicy::regular)
        return;
    if (m_currentApp && m_currentApp->processIdentifier != application.processIdentifier)
        setPreviousApp(m_currentApp);
    setCurrentApp(application);
}

bool AppQuickFlipManager::isProgram(const RunningApplication &application) const
{
    // An empty identifier is turned into none, so that both spellings of "no identifier" compare
    // alike below.
    std::optional<QString> mine = m_process.bundleIdentifier();
    if (mine && mine->isEmpty())
        mine.reset();
    // Two applications without an identifier count as the same.
    return TargetApplication::bundleIdOf(application) == mine;
}

// Looks the process up again by its identifier and returns the fresh entry, not the remembered
// one, so callers act on its present state. None comes back for no application, a vanished process
// or a terminated one.
std::optional<RunningApplication> AppQuickFlipManager::stillRunning(
    const std::optional<RunningApplication> &application) const
{
    if (!application)
        return std::nullopt;
    const std::optional<RunningApplication> now = m_workspace.runningApplication(application->processIdentifier);
    if (!now || now->isTerminated)
        return std::nullopt;
    return now;
}

// The activation result is dropped, so the text reports the request and not a confirmed switch.
void AppQuickFlipManager::activate(const RunningApplication &application, const QString &status)
{
    (void)m_workspace.activateApplication(application);
    m_statusLine.show(status);
}

// A companion in front flips back to the previous application; one that is not in front is
// activated if running, or else started if installed. When none of these applies, or no companion
// is given, the flip goes to the previous application and then to the fallback.
void AppQuickFlipManager::quickFlip(const std::optional<QString> &companionBundleId)
{
    if (m_testEnvironment.isRunningInTestEnvironment())
        return;
    const std::optional<RunningApplication> frontmost = m_workspace.frontmostApplication();

    if (companionBundleId && !companionBundleId->isEmpty()) {
        const QString &companion = *companionBundleId;
        if (frontmost && !frontmost->bundleIdentifier.isEmpty() && frontmost->bundleIdentifier == companion) {
            // Back from the companion to the application used before it.
            if (const std::optional<RunningApplication> previous = stillRunning(m_previousApp)) {
                activate(*previous, u"Flipped to "_s + nameOr(*previous, u"Previous App"_s));
                return;
            }
        } else {
            const QList<RunningApplication> running = m_workspace.runningApplications();
            // The companion is known to be non-empty here, so applications without an identifier
            // cannot match it.
            const auto match = std::find_if(running.cbegin(), running.cend(),
                [&companion](const auto &app) { return app.bundleIdentifier == companion; });
            if (match != running.cend() && !match->isTerminated) {
                activate(*match, u"Flipped to "_s + nameOr(*match, companion));
                return;
            }
            if (const std::optional<QUrl> installed = m_workspace.applicationURL(companion)) {
                (void)m_workspace.openApplication(*installed);
                m_statusLine.show(u"Launched Companion App"_s);
                return;
            }
        }
    }

    if (!flipToPrevious(frontmost))
        flipToFallback(frontmost);
}

// After A and then B, a flip activates A; once that activation is recorded, B is the previous one
// and the next flip returns to it. A previous application already in front is refused, since
// activating it would change nothing, and false sends the caller to the fallback.
bool AppQuickFlipManager::flipToPrevious(const std::optional<RunningApplication> &frontmost)
{
    const std::optional<RunningApplication> previous = stillRunning(m_previousApp);
    if (!previous || (frontmost && previous->processIdentifier == frontmost->processIdentifier))
        return false;
    activate(*previous, u"Quick-Flipped to "_s + nameOr(*previous, u"App"_s));
    return true;
}

// Takes the first suitable application in the workspace's own order, which need not be the order
// of use. When none qualifies, nothing is activated and no text is shown.
void AppQuickFlipManager::flipToFallback(const std::optional<RunningApplication> &frontmost)
{
    for (const RunningApplication &application : m_workspace.runningApplications()) {
        if (application.activationPolicy != ActivationPolicy::regular || application.isTerminated
            || (frontmost && application.processIdentifier == frontmost->processIdentifier) || isProgram(application))
            continue;
        activate(application, u"Quick-Flipped to "_s + nameOr(application, u"App"_s));
        return;
    }
}

// The signal follows the assignment, so a directly connected listener reads the new value. It is
// sent even when the same application is activated again.
void AppQuickFlipManager::setCurrentApp(const std::optional<RunningApplication> &application)
{
    m_currentApp = application;
    Q_EMIT currentAppChanged();
}

void AppQuickFlipManager::setPreviousApp(const std::optional<RunningApplication> &application)
{
    m_previousApp = application;
    Q_EMIT previousAppChanged();
}

// Only keeps the references; no observer is registered until the manager is first requested.
QuickFlipOnDemand::QuickFlipOnDemand(Workspace &workspace, Scheduler &scheduler, const TestEnvironment &testEnvironment,
    const ProcessInfo &process, StatusLine &statusLine)
    : m_workspace(workspace)
    , m_scheduler(scheduler)
    , m_testEnvironment(testEnvironment)
    , m_process(process)
    , m_statusLine(statusLine)
{
}

QuickFlipOnDemand::~QuickFlipOnDemand() = default;

// The first call creates the manager and so starts tracking; later calls return the same one.
// Switches made before that call were not recorded, so a flip right after it has no previous
// application and uses the companion or the fallback.
AppQuickFlipManager &QuickFlipOnDemand::manager()
{
    if (!m_manager) {
        m_manager = std::make_unique<AppQuickFlipManager>(
            m_workspace, m_scheduler, m_testEnvironment, m_process, m_statusLine);
    }
    return *m_manager;
}

} // namespace tobrin

/*
 * Puts the machine or its display to sleep, shuts it down or restarts it by sending several
 * independent requests for the same end. Shut down and restart both run through endSession() and
 * differ only in their texts and event code; sleep has its own set of requests and display sleep a
 * single one. Tool and script requests go out in the calling turn, the menu press follows on a
 * later turn, and the login-window event is sent from a background worker.
 */
#include "Tobrin/engine/PowerCommands.h"

#include "Tobrin/engine/ScriptLauncher.h"
#include "Tobrin/engine/StatusLine.h"
#include "Tobrin/engine/TestEnvironment.h"
#include "Tobrin/platform/Accessibility.h"
#include "Tobrin/platform/Scheduler.h"
#include "Tobrin/platform/SessionControl.h"
#include "Tobrin/platform/Workspace.h"

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

const QString kPowerTool = u"/usr/bin/pmset"_s;
const QString kScriptTool = u"/usr/bin/osascript"_s;

} // namespace

PowerCommands::PowerCommands(const TestEnvironment &testEnvironment, ScriptLauncher &scripts, Scheduler &scheduler,
    SessionControl &session, Workspace &workspace, Accessibility &accessibility, StatusLine &statusLine)
    : m_testEnvironment(testEnvironment)
    , m_scripts(scripts)
    , m_scheduler(scheduler)
    , m_session(session)
    , m_workspace(workspace)
    , m_accessibility(accessibility)
    , m_statusLine(statusLine)
{
}

void PowerCommands::executeSystemSleep()
{
    m_statusLine.show(u"Sleeping Mac..."_s);
    // The check comes after the status text, so a test run still shows the text but starts
    // nothing.
    if (m_testEnvironment.isRunningInTestEnvironment())
        return;
    m_scripts.launchTool(kPowerTool, { u"sleepnow"_s });
    m_scheduler.nextTurn([this] { triggerAppleMenuActionViaAccessibility({ u"Sleep"_s }); });
    m_scripts.runAppleScript(u"tell application \"Finder\" to sleep"_s);
    m_scripts.runAppleScript(u"tell application \"System Events\" to sleep"_s);
}

void PowerCommands::executeDisplaySleep()
{
    m_statusLine.show(u"Display Sleeping..."_s);
    if (m_testEnvironment.isRunningInTestEnvironment())
        return;
    m_scripts.launchTool(kPowerTool, { u"displaysleepnow"_s });
}

void PowerCommands::executeSystemShutDown()
{
    endSession(u"Shutting Down Mac..."_s, "shut", u"tell application \"System Events\" to shut down"_s,
        u"tell application \"Finder\" to shut down"_s, { u"Shut Down"_s, u"Shut Down\u2026"_s });
}

void PowerCommands::executeSystemRestart()
{
    endSession(u"Restarting Mac..."_s, "rest", u"tell application \"System Events\" to restart"_s,
        u"tell application \"Finder\" to restart"_s, { u"Restart"_s, u"Restart\u2026"_s });
}

// `eventCode` takes exactly four characters plus the terminating null, as in "shut"; a literal of
// another length does not compile.
void PowerCommands::endSession(const QString &status, const char (&eventCode)[5], const QString &systemEventsScript,
    const QString &finderScript, const QStringList &menuTitles)
{
    m_statusLine.show(status);
    if (m_testEnvironment.isRunningInTestEnvironment())
        return;
    sendLoginWindowEvent(fourCharCode(eventCode));
    m_scripts.launchTool(kScriptTool, { u"-e"_s, systemEventsScript });
    m_scripts.runAppleScript(systemEventsScript);
    m_scripts.runAppleScript(finderScript);
    // The titles are captured by copy: the caller's temporary list is gone when the later turn
    // runs. `this` is captured bare, so the object must still exist then.
    m_scheduler.nextTurn([this, menuTitles] { triggerAppleMenuActionViaAccessibility(menuTitles); });
}

void PowerCommands::sendLoginWindowEvent(std::uint32_t eventId)
{
    // Captures the session itself rather than `this`, so the worker depends only on the session
    // outliving it.
    m_scheduler.background([&session = m_session, eventId] { (void)session.sendLoginWindowEvent(eventId); });
}

void PowerCommands::triggerAppleMenuActionViaAccessibility(const QStringList &targetTitles)
{
    std::optional<RunningApplication> owner;
    for (const RunningApplication &application : m_workspace.runningApplications()) {
        if (application.bundleIdentifier == kMenuOwnerBundleId) {
            owner = application;
            break;
        }
    }
    if (!owner)
        return;
    const std::optional<QList<AccessibilityMenuItem>> items = m_accessibility.firstMenuItems(owner->processIdentifier);
    if (!items)
        return;
    for (const AccessibilityMenuItem &item : *items) {
        if (!item.title)
            continue;
        // Menu order outranks title order: with targets A, B and items B, A, the item B is
        // pressed. The search ends at that press, whatever its result.
        for (const QString &target : targetTitles) {
            if (titleMatches(*item.title, target)) {
                (void)m_accessibility.pressMenuItem(owner->processIdentifier, item.id);
                return;
            }
        }
    }
}

QString PowerCommands::normalizedTitle(const QString &title)
{
    // The ellipsis goes before the trim, so a space in front of it goes too: "Restart …" becomes
    // "restart".
    return QString(title).remove(u'\u2026').trimmed().toLower();
}

bool PowerCommands::titleMatches(const QString &itemTitle, const QString &targetTitle)
{
    const QString target = normalizedTitle(targetTitle);
    // The prefix test also accepts longer titles: "Sleep Now" matches "Sleep". It compares the
    // untrimmed item title, and a target that normalises to nothing matches every item.
    return normalizedTitle(itemTitle) == target || itemTitle.toLower().startsWith(target);
}

} // namespace tobrin

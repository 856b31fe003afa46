#pragma once

#include "Tobrin/engine/ActionOperations.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace tobrin {

class Accessibility;
class StatusLine;
class Scheduler;
class ScriptLauncher;
class SessionControl;
class TestEnvironment;
class Workspace;

// Sleep, display sleep, shut down and restart. Each shows its status text at once and, outside a test run, fires
// every road it has to the same end at the same moment (the power tool, a login-window event, scripts, the
// script tool, a press of the system menu's item) without waiting for or checking any of them. Main thread only.
class PowerCommands : public PowerOperations {
public:
    // The application whose menu bar holds the system menu.
    static constexpr QStringView kMenuOwnerBundleId = u"com.apple.finder";

    PowerCommands(const TestEnvironment &testEnvironment, ScriptLauncher &scripts, Scheduler &scheduler,
        SessionControl &session, Workspace &workspace, Accessibility &accessibility, StatusLine &statusLine);

    void executeSystemSleep() override;
    void executeDisplaySleep() override;
    void executeSystemShutDown() override;
    void executeSystemRestart() override;

    // Sends the event to the login window from a background worker; the outcome is dropped.
    void sendLoginWindowEvent(std::uint32_t eventId);
    // Presses the first item of the system menu whose title matches one of the titles, tried in order.
    void triggerAppleMenuActionViaAccessibility(const QStringList &targetTitles);

    // A title as the menu match compares it: without ellipsis characters, trimmed, lower-cased.
    static QString normalizedTitle(const QString &title);
    // Whether the item's title matches the target title.
    static bool titleMatches(const QString &itemTitle, const QString &targetTitle);

private:
    void endSession(const QString &status, const char (&eventCode)[5], const QString &systemEventsScript,
        const QString &finderScript, const QStringList &menuTitles);

    const TestEnvironment &m_testEnvironment;
    ScriptLauncher &m_scripts;
    Scheduler &m_scheduler;
    SessionControl &m_session;
    Workspace &m_workspace;
    Accessibility &m_accessibility;
    StatusLine &m_statusLine;
};

} // namespace tobrin

#pragma once

#include <QString>
#include <QStringList>

namespace tobrin {

class ProcessRunner;
class Scheduler;
class ScriptRunner;
class TestEnvironment;

// The two fire-and-forget roads to the rest of the system: automation scripts run in the process, and system
// tools started as child processes. Both hand their work to a background worker and return at once; nothing
// waits for, reports or cancels what they start. Called on the main thread.
class ScriptLauncher {
public:
    ScriptLauncher(
        const TestEnvironment &testEnvironment, Scheduler &scheduler, ScriptRunner &scripts, ProcessRunner &processes);

    // Queues the script to run on a background worker; in a test run nothing is queued. A script that fails to
    // compile or run is dropped silently.
    void runAppleScript(const QString &source);
    // The entry the window operations use for their script fallbacks; the same as runAppleScript.
    void runAsyncAppleScript(const QString &source);

    // Starts the executable at the absolute path from a background worker with the arguments, each one argument
    // exactly as given, never through a shell. Its exit status and output are never read and a failure to start
    // is dropped. Does not consult the test check: callers do, before they call.
    void launchTool(const QString &executablePath, const QStringList &arguments);

private:
    const TestEnvironment &m_testEnvironment;
    Scheduler &m_scheduler;
    ScriptRunner &m_scripts;
    ProcessRunner &m_processes;
};

} // namespace tobrin

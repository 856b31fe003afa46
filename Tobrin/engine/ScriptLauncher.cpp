/*
 * Passes scripts and tool starts to the scheduler's background work and discards their results.
 * The two paths differ in the test check: the script path makes it here, the tool path leaves it
 * to the caller.
 */
#include "Tobrin/engine/ScriptLauncher.h"

#include "Tobrin/engine/TestEnvironment.h"
#include "Tobrin/platform/ProcessRunner.h"
#include "Tobrin/platform/Scheduler.h"
#include "Tobrin/platform/ScriptRunner.h"

namespace tobrin {

ScriptLauncher::ScriptLauncher(
    const TestEnvironment &testEnvironment, Scheduler &scheduler, ScriptRunner &scripts, ProcessRunner &processes)
    : m_testEnvironment(testEnvironment)
    , m_scheduler(scheduler)
    , m_scripts(scripts)
    , m_processes(processes)
{
}

void ScriptLauncher::runAppleScript(const QString &source)
{
    if (m_testEnvironment.isRunningInTestEnvironment())
        return;
    // The work item holds its own copy and the platform service, never this object, so it may outlive it.
    m_scheduler.background([&scripts = m_scripts, source] { (void)scripts.run(source); });
}

void ScriptLauncher::runAsyncAppleScript(const QString &source) { runAppleScript(source); }

void ScriptLauncher::launchTool(const QString &executablePath, const QStringList &arguments)
{
    // Path and arguments are copied into the work item, so the caller's may go at once; the
    // process service is held by reference and must live until the item has run.
    m_scheduler.background([&processes = m_processes, executablePath, arguments] {
        (void)processes.startDetached(executablePath, arguments);
    });
}

} // namespace tobrin

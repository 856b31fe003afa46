/*
 * Answers process starts from tables that a test fills in, without launching anything. Both ways
 * of starting first record the call, so starts of missing executables show up too. A waited run
 * then looks for its answer in a fixed order: missing, scripted result, tool, plain exit code 0.
 */
#include "Tobrin/platform/sim/SimProcessRunner.h"

#include "Tobrin/platform/sim/SimScheduler.h"
#include "Tobrin/platform/sim/SimTrace.h"

#include <QJsonArray>

namespace tobrin::sim {

SimProcessRunner::SimProcessRunner(SimTrace &trace, const SimScheduler &scheduler)
    : m_trace(trace)
    , m_scheduler(scheduler)
{
}

void SimProcessRunner::record(const QString &executablePath, const QStringList &arguments, bool detached)
{
    // The thread flag is read now because the scheduler keeps it set only while a background task
    // runs.
    m_calls.append(Call { executablePath, arguments, detached, m_scheduler.isOffMainThread() });
    m_trace.record(QStringLiteral("process"),
        { { QStringLiteral("path"), executablePath }, { QStringLiteral("args"), QJsonArray::fromStringList(arguments) },
            { QStringLiteral("mode"), detached ? QStringLiteral("detached") : QStringLiteral("waited") } });
}

bool SimProcessRunner::startDetached(const QString &executablePath, const QStringList &arguments)
{
    // A detached start reports only whether the executable exists; it uses up no scripted result
    // and calls no tool.
    record(executablePath, arguments, true);
    return !m_missing.contains(executablePath);
}

ProcessResult SimProcessRunner::run(const QString &executablePath, const QStringList &arguments, int timeoutMs)
{
    Q_UNUSED(timeoutMs);
    record(executablePath, arguments, false);
    // Checked first, so a run of a missing executable leaves its scripted results queued for
    // later.
    if (m_missing.contains(executablePath))
        return ProcessResult::notStarted(QStringLiteral("No such file or directory: ") + executablePath);
    // A used-up queue stays in the hash as an empty list, hence the isEmpty() test. With two
    // results scripted, the third run falls through to the tool or to exit code 0.
    auto scripted = m_scripted.find(executablePath);
    if (scripted != m_scripted.end() && !scripted->isEmpty())
        return scripted->takeFirst();
    if (const auto tool = m_tools.constFind(executablePath); tool != m_tools.cend() && *tool)
        return (*tool)(arguments);
    return ProcessResult::exited(0);
}

void SimProcessRunner::scriptResult(const QString &executablePath, const ProcessResult &result)
{
    m_scripted[executablePath].append(result);
}

void SimProcessRunner::setTool(const QString &executablePath, Tool tool)
{
    // An empty function removes the tool.
    if (tool)
        m_tools.insert(executablePath, std::move(tool));
    else
        m_tools.remove(executablePath);
}

void SimProcessRunner::setMissing(const QString &executablePath, bool missing)
{
    if (missing)
        m_missing.insert(executablePath);
    else
        m_missing.remove(executablePath);
}

} // namespace tobrin::sim

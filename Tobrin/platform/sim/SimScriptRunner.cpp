/*
 * Records scripts instead of running them; evaluate() goes through run(), so both leave the same
 * record and obey the same failure switch.
 */
#include "Tobrin/platform/sim/SimScriptRunner.h"

#include "Tobrin/platform/sim/SimScheduler.h"
#include "Tobrin/platform/sim/SimTrace.h"

namespace tobrin::sim {

SimScriptRunner::SimScriptRunner(SimTrace &trace, const SimScheduler &scheduler)
    : m_trace(trace)
    , m_scheduler(scheduler)
{
}

bool SimScriptRunner::run(const QString &source)
{
    m_runs.append(Run { source, m_scheduler.isOffMainThread() });
    m_trace.record(QStringLiteral("script"), { { QStringLiteral("source"), source } });
    return !m_fail;
}

ScriptOutcome SimScriptRunner::evaluate(const QString &source)
{
    // On failure the outcome is default-constructed and the text set by the test is not passed on.
    if (!run(source))
        return {};
    return ScriptOutcome { true, m_stringResult };
}

} // namespace tobrin::sim

#pragma once

#include "Tobrin/platform/ScriptRunner.h"

#include <QList>

namespace tobrin::sim {

class SimScheduler;
class SimTrace;

// Runs nothing: records each script (trace kind "script", with its source) and where it ran.
class SimScriptRunner : public ScriptRunner {
public:
    SimScriptRunner(SimTrace &trace, const SimScheduler &scheduler);

    bool run(const QString &source) override;
    // Recorded like run; answers with the result the test set (compiled, no text until one is set).
    ScriptOutcome evaluate(const QString &source) override;

    struct Run {
        QString source;
        bool offMainThread = false;
    };
    const QList<Run> &runs() const { return m_runs; }

    // While set, every script fails as one that does not compile would.
    void setScriptsFail(bool fail) { m_fail = fail; }
    // The text evaluated scripts return; none makes them fail while running.
    void setStringResult(std::optional<QString> text) { m_stringResult = std::move(text); }

private:
    SimTrace &m_trace;
    const SimScheduler &m_scheduler;
    QList<Run> m_runs;
    bool m_fail = false;
    std::optional<QString> m_stringResult;
};

} // namespace tobrin::sim

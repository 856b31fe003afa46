#pragma once

#include "Tobrin/platform/ProcessRunner.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <functional>

namespace tobrin::sim {

class SimScheduler;
class SimTrace;

// Starts nothing: records each start (trace kind "process": path, args and mode "detached" or "waited") and
// answers waited runs with what the test scripted, what a simulated tool computes, or else an empty success.
class SimProcessRunner : public ProcessRunner {
public:
    SimProcessRunner(SimTrace &trace, const SimScheduler &scheduler);

    bool startDetached(const QString &executablePath, const QStringList &arguments) override;
    ProcessResult run(const QString &executablePath, const QStringList &arguments, int timeoutMs) override;

    struct Call {
        QString executablePath;
        QStringList arguments;
        bool detached = false;
        bool offMainThread = false;
    };
    const QList<Call> &calls() const { return m_calls; }

    // The next waited run of the executable answers with this result (queued, one per run).
    void scriptResult(const QString &executablePath, const ProcessResult &result);

    // A simulated executable: computes the result of each waited run that has no scripted result.
    using Tool = std::function<ProcessResult(const QStringList &arguments)>;
    void setTool(const QString &executablePath, Tool tool);

    // While missing, the executable cannot be started, detached or waited.
    void setMissing(const QString &executablePath, bool missing);

private:
    void record(const QString &executablePath, const QStringList &arguments, bool detached);

    SimTrace &m_trace;
    const SimScheduler &m_scheduler;
    QList<Call> m_calls;
    QHash<QString, QList<ProcessResult>> m_scripted;
    QHash<QString, Tool> m_tools;
    QSet<QString> m_missing;
};

} // namespace tobrin::sim

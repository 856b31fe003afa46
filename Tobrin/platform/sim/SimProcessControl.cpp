/*
 * Simulates ending other programs. Opening a pid hands out a process object that keeps the pid and
 * bundle identifier and asks the control about everything else at call time, so changes to the
 * workspace or the test switches also affect objects already opened. Ending a process changes the
 * workspace's list of running applications, and each termination request goes into the trace
 * whether or not it succeeds.
 */
#include "Tobrin/platform/sim/SimProcessControl.h"

#include "Tobrin/platform/sim/SimTrace.h"
#include "Tobrin/platform/sim/SimWorkspace.h"

using namespace Qt::Literals::StringLiterals;

namespace tobrin::sim {

// Holds a reference to the control and reads its private sets as a friend, so the control must
// outlive each process object it opened.
class SimControlledProcess : public ControlledProcess {
public:
    SimControlledProcess(SimProcessControl &control, std::int64_t pid, QString bundleId)
        : m_control(control)
        , m_pid(pid)
        , m_bundleId(std::move(bundleId))
    {
    }

    std::int64_t processIdentifier() const override { return m_pid; }
    // Empty when no path was set for the pid.
    QString executablePath() const override { return m_control.m_paths.value(m_pid); }
    bool isTerminated() const override { return !m_control.isRunning(m_pid, m_bundleId); }

    bool forceTerminate() override
    {
        // A refusing application gives false and keeps running; a lingering one gives true and
        // keeps running. With both switches set, refusal wins because ok is already false.
        const bool ok = !isTerminated() && !m_control.m_refusing.contains(m_pid);
        if (ok && !m_control.m_lingering.contains(m_pid))
            m_control.end(m_pid);
        return record(u"forceTerminate"_s, ok);
    }

    bool kill() override
    {
        // Taken before end(), since isTerminated() would answer true afterwards. The refusing and
        // lingering sets are not consulted here.
        const bool ok = !isTerminated();
        if (ok)
            m_control.end(m_pid);
        return record(u"kill"_s, ok);
    }

private:
    bool record(const QString &how, bool ok)
    {
        // The cast picks one QJsonValue constructor; where std::int64_t is long, the plain value
        // would be ambiguous.
        m_control.m_trace.record(
            u"terminate"_s, { { u"pid"_s, static_cast<qint64>(m_pid) }, { u"how"_s, how }, { u"ok"_s, ok } });
        return ok;
    }

    SimProcessControl &m_control;
    std::int64_t m_pid;
    QString m_bundleId;
};

std::unique_ptr<ControlledProcess> SimProcessControl::open(std::int64_t processIdentifier)
{
    // On macOS pid 1 is launchd, and zero or negative values address process groups in kill(), so
    // none of them can be opened, nor can the program itself.
    if (processIdentifier <= 1 || processIdentifier == m_ownPid)
        return nullptr;
    const std::optional<RunningApplication> app = m_workspace.runningApplication(processIdentifier);
    if (!app || app->isTerminated)
        return nullptr;
    return std::make_unique<SimControlledProcess>(*this, processIdentifier, app->bundleIdentifier);
}

void SimProcessControl::setRefusesForceTerminate(std::int64_t pid, bool refuses)
{
    if (refuses)
        m_refusing.insert(pid);
    else
        m_refusing.remove(pid);
}

void SimProcessControl::setLingersAfterForceTerminate(std::int64_t pid, bool lingers)
{
    if (lingers)
        m_lingering.insert(pid);
    else
        m_lingering.remove(pid);
}

bool SimProcessControl::isRunning(std::int64_t pid, const QString &bundleId) const
{
    const std::optional<RunningApplication> app = m_workspace.runningApplication(pid);
    return app && !app->isTerminated && app->bundleIdentifier == bundleId;
}

void SimProcessControl::end(std::int64_t pid)
{
    // Works on a local list and writes it back whole. The ended application stays listed with its
    // flag set, which open() and isRunning() check.
    QList<RunningApplication> running = m_workspace.runningApplications();
    for (RunningApplication &app : running) {
        if (app.processIdentifier == pid)
            app.isTerminated = true;
    }
    m_workspace.setRunningApplications(running);
}

} // namespace tobrin::sim

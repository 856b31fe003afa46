#pragma once

#include "Tobrin/platform/ProcessControl.h"

#include <QHash>
#include <QSet>

namespace tobrin::sim {

class SimTrace;
class SimWorkspace;

// The processes of the simulated desktop are its workspace's running applications. An opened process stays the
// application that was running under its identifier when it was opened: once that one has ended, or another
// application runs under the identifier, signals fail. Each request is recorded as trace kind "terminate" (pid,
// how: "forceTerminate" or "kill", ok); an application that ends is marked terminated in the workspace.
class SimProcessControl : public ProcessControl {
public:
    SimProcessControl(SimTrace &trace, SimWorkspace &workspace)
        : m_trace(trace)
        , m_workspace(workspace)
    {
    }

    std::int64_t ownProcessIdentifier() const override { return m_ownPid; }
    std::unique_ptr<ControlledProcess> open(std::int64_t processIdentifier) override;

    void setOwnProcessIdentifier(std::int64_t pid) { m_ownPid = pid; }
    void setExecutablePath(std::int64_t pid, const QString &path) { m_paths.insert(pid, path); }
    // The application refuses the force-terminate request (the kill signal still works).
    void setRefusesForceTerminate(std::int64_t pid, bool refuses = true);
    // The application takes the request but is still running right afterwards (the kill signal ends it).
    void setLingersAfterForceTerminate(std::int64_t pid, bool lingers = true);

private:
    friend class SimControlledProcess;
    // Whether the application the process was opened as still runs under its identifier.
    bool isRunning(std::int64_t pid, const QString &bundleId) const;
    void end(std::int64_t pid);

    SimTrace &m_trace;
    SimWorkspace &m_workspace;
    std::int64_t m_ownPid = 0;
    QHash<std::int64_t, QString> m_paths;
    QSet<std::int64_t> m_refusing;
    QSet<std::int64_t> m_lingering;
};

} // namespace tobrin::sim

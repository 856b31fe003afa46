#pragma once

#include "Tobrin/platform/FnKeyPreference.h"
#include "Tobrin/platform/ProcessRunner.h"

#include <QStringList>

#include <optional>

namespace tobrin::sim {

class SimProcessRunner;
class SimTrace;

// The global function-key preference of the simulated system, reachable both through the preferences service
// and through the simulated "/usr/bin/defaults" tool, which it installs into the process runner. Every read and
// write is recorded as trace kind "fnMode" (op "read", "write" with "via" and "value", or "notify").
class SimFnKeyPreference : public FnKeyPreference {
public:
    SimFnKeyPreference(SimTrace &trace, SimProcessRunner &processes);
    ~SimFnKeyPreference() override;

    SimFnKeyPreference(const SimFnKeyPreference &) = delete;
    SimFnKeyPreference &operator=(const SimFnKeyPreference &) = delete;

    bool exists() const override { return m_exists; }
    bool write(bool dedicatedFunctionKeys) override;
    void postChanged() override;

    // The stored value; nothing while the preference has never been set.
    std::optional<bool> value() const { return m_value; }
    // Sets the world's value without recording anything.
    void setValue(std::optional<bool> value) { m_value = value; }
    // While false, writes through the preferences service fail.
    void setWritable(bool writable) { m_writable = writable; }
    // While false, the system has no such preference (nor the tool, though it stays installed).
    void setExists(bool exists) { m_exists = exists; }
    int notificationCount() const { return m_notifications; }

private:
    ProcessResult defaultsTool(const QStringList &arguments);
    void recordWrite(bool value, const QString &via);

    SimTrace &m_trace;
    SimProcessRunner &m_processes;
    std::optional<bool> m_value;
    bool m_writable = true;
    bool m_exists = true;
    int m_notifications = 0;
};

} // namespace tobrin::sim

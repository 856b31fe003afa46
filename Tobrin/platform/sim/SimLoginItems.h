#pragma once

#include "Tobrin/platform/LoginItems.h"
#include "Tobrin/platform/sim/SimTrace.h"

namespace tobrin::sim {

// The open-at-login registry in memory. Each request is recorded as a "loginItem" trace line; a failure
// set by the test is returned instead of changing the status.
class SimLoginItems : public LoginItems {
public:
    explicit SimLoginItems(SimTrace &trace);

    Status status() const override { return m_status; }
    std::optional<QString> registerMainApp() override;
    std::optional<QString> unregisterMainApp() override;

    void setStatus(Status status) { m_status = status; }
    // While set, register and unregister fail with this description.
    void setFailure(std::optional<QString> description) { m_failure = std::move(description); }

private:
    std::optional<QString> request(const QString &operation, Status onSuccess);

    SimTrace &m_trace;
    Status m_status = Status::notRegistered;
    std::optional<QString> m_failure;
};

} // namespace tobrin::sim

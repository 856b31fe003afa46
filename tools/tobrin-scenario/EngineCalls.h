#pragma once

#include "Tobrin/engine/ActionExecuting.h"
#include "Tobrin/engine/RuntimeLog.h"
#include "Tobrin/engine/StatusLine.h"
#include "Tobrin/platform/sim/SimSystem.h"

#include <QJsonObject>

namespace tobrin::scenario {

// Stands in for the executor: records each configuration it is handed (kind "execute", with the action's raw
// value and the configuration in stored form) and performs nothing.
class RecordingExecutor : public ActionExecuting {
public:
    explicit RecordingExecutor(sim::SimTrace &trace)
        : m_trace(trace)
    {
    }
    void execute(const ConfiguredAction &config) override;

private:
    sim::SimTrace &m_trace;
};

// What the scenario's program reports: its status line (kind "status") and runtime log (kind "log") traced, and
// a recorder of each press the key path accepts, handed on before the executor performs it.
struct Reports {
    explicit Reports(sim::SimSystem &system);
    ~Reports();

    RecordingExecutor executor;
    StatusLine statusLine;
    RuntimeLog log;
};

} // namespace tobrin::scenario

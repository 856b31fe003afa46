#pragma once

#include "Tobrin/engine/ActionExecuting.h"
#include "Tobrin/engine/EventTapManager.h"
#include "Tobrin/engine/RuntimeLog.h"
#include "Tobrin/engine/StatusLine.h"
#include "Tobrin/platform/sim/SimSystem.h"

#include <QJsonObject>

namespace tobrin {
class KeyProfile;
}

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

// The key path on the simulated system: the event-tap manager with its five roads, traced status line (kind
// "status") and runtime log (kind "log").
struct KeyPath {
    KeyPath(sim::SimSystem &system, KeyProfile &keyProfile);
    // The scenario is over once the program is taken down: what the manager does on its way out (stopping the
    // taps, removing the roads) is not part of it and is no longer reported.
    ~KeyPath();

    // Starts the manager as the program does at launch, with the Accessibility trust the setup's world gives
    // (the taps are refused without it, and the permission is then checked every 2.0 s).
    void launch(const QJsonObject &setup);

    sim::SimSystem &system;
    RecordingExecutor executor;
    StatusLine statusLine;
    RuntimeLog log;
    EventTapManager manager;
};

} // namespace tobrin::scenario

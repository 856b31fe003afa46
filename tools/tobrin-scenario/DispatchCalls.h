#pragma once

#include "Tobrin/engine/ActionExecuting.h"
#include "Tobrin/model/ActionUsageTracker.h"
#include "Tobrin/platform/sim/SimSystem.h"

#include <QMetaObject>

namespace tobrin {
class Engine;
} // namespace tobrin

namespace tobrin::scenario {

// The engine's executor performing what the key path accepts, after the recorder has traced it (kind "execute");
// each counted use is traced as kind "usage" ({"action", "count"}).
struct Dispatch {
    Dispatch(sim::SimSystem &system, ActionUsageTracker &usage, ActionExecuting &recorder, Engine &engine);
    ~Dispatch();
    Dispatch(const Dispatch &) = delete;
    Dispatch &operator=(const Dispatch &) = delete;

    // Hands each accepted press to the recorder, then to the executor.
    class Presses : public ActionExecuting {
    public:
        Presses(ActionExecuting &recorder, ActionExecuting &executor)
            : m_recorder(recorder)
            , m_executor(executor)
        {
        }
        void execute(const ConfiguredAction &config) override
        {
            m_recorder.execute(config);
            m_executor.execute(config);
        }

    private:
        ActionExecuting &m_recorder;
        ActionExecuting &m_executor;
    };

    Presses presses;

private:
    Engine &m_engine;
    ActionUsageTracker &m_usage;
    ActionUsageRecords m_counted;
    QMetaObject::Connection m_usageConnection;
};

} // namespace tobrin::scenario

#pragma once

#include "Tobrin/engine/ActionExecuting.h"
#include "Tobrin/engine/ActionExecutor.h"
#include "Tobrin/engine/KeySynthesizer.h"
#include "Tobrin/engine/TargetApplication.h"
#include "Tobrin/model/ActionUsageTracker.h"
#include "Tobrin/platform/sim/SimSystem.h"

#include <QMetaObject>

namespace tobrin {
class ScreenCapture;
class ScriptLauncher;
class TestEnvironment;
} // namespace tobrin

namespace tobrin::scenario {

struct KeyPath;

// The executor on the simulated system, performing what the key path accepts. Operations that other parts of
// the engine supply start out recorded as kind "operation" ({"name", "args": [...]}); a later member of the
// program replaces each with the real one through `executor.operations()`. Each counted use is traced as kind
// "usage" ({"action", "count"}).
struct Dispatch {
    Dispatch(sim::SimSystem &system, ActionUsageTracker &usage, KeyPath &keyPath,
        const TestEnvironment &testEnvironment, ScriptLauncher &scripts, ScreenCapture &screenCapture);
    ~Dispatch();
    Dispatch(const Dispatch &) = delete;
    Dispatch &operator=(const Dispatch &) = delete;

    // Hands each accepted press to the key path's recorder (kind "execute"), then performs it.
    class Presses : public ActionExecuting {
    public:
        Presses(ActionExecuting &recorder, ActionExecutor &executor)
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
        ActionExecutor &m_executor;
    };

    TargetApplication target;
    KeySynthesizer keys;
    ActionExecutor executor;
    Presses presses;

private:
    void recordOperations(sim::SimTrace &trace);

    ActionUsageTracker &m_usage;
    ActionUsageRecords m_counted;
    QMetaObject::Connection m_usageConnection;
};

} // namespace tobrin::scenario

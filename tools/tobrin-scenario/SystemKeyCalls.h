#pragma once

#include "Tobrin/engine/AppLauncher.h"
#include "Tobrin/engine/AppQuickFlipManager.h"
#include "Tobrin/engine/SystemKeys.h"
#include "Tobrin/platform/sim/SimSystem.h"

#include <memory>

namespace tobrin {
class ScriptLauncher;
class TestEnvironment;
} // namespace tobrin

namespace tobrin::scenario {

struct Dispatch;
struct KeyPath;

// The system keys, applications, web pages, the AI assistant and quick app flip on the simulated system,
// installed as the executor's operations in place of the recorded ones.
struct SystemKeyOperations {
    SystemKeyOperations(sim::SimSystem &system, Dispatch &dispatch, KeyPath &keyPath,
        const TestEnvironment &testEnvironment, ScriptLauncher &scripts);
    ~SystemKeyOperations();
    SystemKeyOperations(const SystemKeyOperations &) = delete;
    SystemKeyOperations &operator=(const SystemKeyOperations &) = delete;

    // Made at the first quick flip, as the program does: tracking starts then.
    AppQuickFlipManager &quickFlipManager();
    // None before the first quick flip.
    AppQuickFlipManager *existingQuickFlipManager() const { return m_quickFlip.get(); }

    SystemKeys systemKeys;
    AppLauncher appLauncher;

private:
    sim::SimSystem &m_system;
    const TestEnvironment &m_testEnvironment;
    StatusLine &m_statusLine;
    std::unique_ptr<AppQuickFlipManager> m_quickFlip;
};

} // namespace tobrin::scenario

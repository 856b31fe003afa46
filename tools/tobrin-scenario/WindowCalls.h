#pragma once

#include "Tobrin/engine/ForceQuit.h"
#include "Tobrin/engine/PowerCommands.h"
#include "Tobrin/engine/WindowCommands.h"
#include "Tobrin/engine/WindowSnapper.h"

namespace tobrin {
class ScriptLauncher;
class TestEnvironment;
} // namespace tobrin

namespace tobrin::scenario {

class ScenarioContext;
struct Dispatch;
struct KeyPath;

// Window snapping, full screen and minimise, the power commands and force quit on the simulated system,
// installed as the executor's operations in place of the recorded ones.
struct WindowOperations {
    WindowOperations(ScenarioContext &context, Dispatch &dispatch, KeyPath &keyPath,
        const TestEnvironment &testEnvironment, ScriptLauncher &scripts);
    WindowOperations(const WindowOperations &) = delete;
    WindowOperations &operator=(const WindowOperations &) = delete;

    WindowSnapper snapper;
    WindowCommands commands;
    PowerCommands power;
    ForceQuit forceQuit;
};

} // namespace tobrin::scenario

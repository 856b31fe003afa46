#pragma once

#include "Tobrin/engine/WindowCommands.h"

namespace tobrin::scenario {

class ScenarioContext;

// The program's own windows on the simulated shell: the studio window once the application layer is made, the
// key window, and minimising that is traced (kind "window").
WindowCommands::OwnWindows scenarioOwnWindows(ScenarioContext &context);

} // namespace tobrin::scenario

#pragma once

#include "ScenarioContext.h"

namespace tobrin::scenario {

// The program's objects, built in dependency order on the simulated system.
struct ScenarioContext::Program {
    explicit Program(ScenarioContext &context, const QJsonObject &setup);
    ~Program();

    ScenarioContext &context;
};

} // namespace tobrin::scenario

#include "ScenarioProgram.h"

namespace tobrin::scenario {

ScenarioContext::Program::Program(ScenarioContext &ctx, const QJsonObject &setup)
    : context(ctx)
{
    Q_UNUSED(setup);
}

ScenarioContext::Program::~Program() = default;

} // namespace tobrin::scenario

#include "ScenarioProgram.h"

#include "ScenarioError.h"

namespace tobrin::scenario {

ScenarioContext::Program::Program(ScenarioContext &ctx, const QJsonObject &setup)
    : context(ctx)
{
    Q_UNUSED(setup);
    const QJsonValue inTestRun = setup.value(QStringLiteral("testEnvironment"));
    if (!inTestRun.isUndefined() && !inTestRun.isBool())
        throw ScenarioError { QStringLiteral("setup.testEnvironment must be true or false") };
    testEnvironment.setSuppressSystemPowerCommandsForTesting(inTestRun.toBool());
    ActionUsageTracker::setShared(&actionUsage);
    KeyProfile::setShared(&keyProfile);
    keyPath.launch(setup);
}

ScenarioContext::Program::~Program() = default;

FnKeyModeHelper &ScenarioContext::Program::fnKeyModeHelper()
{
    if (!fnKeyModeHelperInstance)
        fnKeyModeHelperInstance = std::make_unique<FnKeyModeHelper>(
            context.system.processes, context.system.fnKeyPreference, context.system.console);
    return *fnKeyModeHelperInstance;
}

} // namespace tobrin::scenario

#include "ScenarioProgram.h"

#include "ScenarioError.h"
#include "ScenarioRegistry.h"

namespace tobrin::scenario {

ScenarioContext::Program::Program(ScenarioContext &ctx, const QJsonObject &setup)
    : context(ctx)
{
    const QJsonValue inTestRun = setup.value(QStringLiteral("testEnvironment"));
    if (!inTestRun.isUndefined() && !inTestRun.isBool())
        throw ScenarioError { QStringLiteral("setup.testEnvironment must be true or false") };
    engine.testEnvironment.setSuppressSystemPowerCommandsForTesting(inTestRun.toBool());
    // Stored application profiles are named from the desktop entries there are when the program starts.
    const QJsonValue folders
        = setup.value(QStringLiteral("world")).toObject().value(QStringLiteral("applicationFolders"));
    if (!folders.isUndefined())
        (*ScenarioRegistry::instance().worldField(QStringLiteral("applicationFolders")))(context, folders);
    keyProfile.offerStoredProfiles(context.system.applicationFolders);
    // The world of the setup is the world the program starts in.
    const QJsonValue trusted
        = setup.value(QStringLiteral("world")).toObject().value(QStringLiteral("accessibilityTrusted"));
    if (trusted.isBool())
        context.system.accessibility.setTrusted(trusted.toBool());
    engine.eventTap.start();
}

// The scenario is over once the program is taken down: what the engine does on its way out (stopping the taps,
// removing the roads) is not part of it and is no longer reported.
ScenarioContext::Program::~Program() { context.system.trace.setObserver({}); }

EngineServices engineServices(sim::SimSystem &system)
{
    return { .clock = system.clock,
        .scheduler = system.scheduler,
        .workspace = system.workspace,
        .windows = system.windows,
        .inputSources = system.inputSources,
        .poster = system.eventPoster,
        .pasteboard = system.pasteboard,
        .accessibility = system.accessibility,
        .scripts = system.scripts,
        .processes = system.processes,
        .processInfo = system.processInfo,
        .folders = system.userFolders,
        .screens = system.screens,
        .pointer = system.pointer,
        .brightness = system.displayBrightness,
        .session = system.session,
        .processControl = system.processControl,
        .applicationShell = system.applicationShell,
        .tactile = system.tactile };
}

FnKeyModeHelper &ScenarioContext::Program::fnKeyModeHelper()
{
    if (!fnKeyModeHelperInstance)
        fnKeyModeHelperInstance = std::make_unique<FnKeyModeHelper>(
            context.system.processes, context.system.fnKeyPreference, context.system.console);
    return *fnKeyModeHelperInstance;
}

} // namespace tobrin::scenario

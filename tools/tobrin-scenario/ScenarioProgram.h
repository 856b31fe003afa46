#pragma once

#include "AppCalls.h"
#include "DispatchCalls.h"
#include "EngineCalls.h"
#include "ScenarioContext.h"
#include "StudioKeyboardCalls.h"
#include "Tobrin/engine/AccessibilityHelper.h"
#include "Tobrin/engine/Engine.h"
#include "Tobrin/engine/FnKeyModeHelper.h"
#include "Tobrin/model/ActionUsageTracker.h"
#include "Tobrin/model/KeyProfile.h"
#include "WindowCalls.h"

#include <memory>

namespace tobrin::scenario {

// The simulated system's services, as the engine takes them.
EngineServices engineServices(sim::SimSystem &system);

// The program's objects, built in dependency order on the simulated system.
struct ScenarioContext::Program {
    explicit Program(ScenarioContext &context, const QJsonObject &setup);
    ~Program();

    ScenarioContext &context;
    ActionUsageTracker actionUsage { context.system.settings, context.system.dataFolder, context.system.console,
        context.system.clock };
    KeyProfile keyProfile { context.system.settings, context.system.dataFolder, context.system.console,
        context.system.workspace, actionUsage };
    AccessibilityHelper accessibilityHelper { context.system.accessibility, context.system.scripts,
        context.system.scheduler };
    Reports reports { context.system };
    ScenarioOwnWindows ownWindows { context };
    // The engine as the program composes it, on the simulated system.
    Engine engine { engineServices(context.system),
        { .usage = actionUsage,
            .keyProfile = keyProfile,
            .statusLine = reports.statusLine,
            .log = reports.log,
            .studioWindow = context.system.studioWindow,
            .panels
            = { context.system.actionsRingPanel, context.system.clipboardPanel, context.system.scratchpadPanel },
            .ownWindows = ownWindows } };
    // Each accepted press is traced, then performed (DispatchCalls.cpp).
    Dispatch dispatch { context.system, actionUsage, reports.executor, engine };
    // The studio keyboard's tactile engine, hearing the engine's presses (StudioKeyboardCalls.cpp).
    StudioKeyboard studioKeyboard { context.system, keyProfile };
    // Made on first use, as the program does: making it reads the system's function-key mode.
    FnKeyModeHelper &fnKeyModeHelper();
    std::unique_ptr<FnKeyModeHelper> fnKeyModeHelperInstance;
    // The application layer (AppCalls.cpp), made at the first application call.
    AppLayer &app();
    std::unique_ptr<AppLayer> appLayer;
};

} // namespace tobrin::scenario

#pragma once

#include "AppCalls.h"
#include "DispatchCalls.h"
#include "EngineCalls.h"
#include "ScenarioContext.h"
#include "SystemKeyCalls.h"
#include "Tobrin/engine/AccessibilityHelper.h"
#include "Tobrin/engine/FnKeyModeHelper.h"
#include "Tobrin/engine/ScreenCapture.h"
#include "Tobrin/engine/ScriptLauncher.h"
#include "Tobrin/engine/TestEnvironment.h"
#include "Tobrin/model/ActionUsageTracker.h"
#include "Tobrin/model/KeyProfile.h"
#include "WindowCalls.h"

#include <memory>

namespace tobrin::scenario {

// The program's objects, built in dependency order on the simulated system.
struct ScenarioContext::Program {
    explicit Program(ScenarioContext &context, const QJsonObject &setup);
    ~Program();

    ScenarioContext &context;
    ActionUsageTracker actionUsage { context.system.settings, context.system.dataFolder, context.system.console,
        context.system.clock };
    KeyProfile keyProfile { context.system.settings, context.system.dataFolder, context.system.console,
        context.system.workspace, actionUsage };
    TestEnvironment testEnvironment { context.system.processInfo };
    ScriptLauncher scriptLauncher { testEnvironment, context.system.scheduler, context.system.scripts,
        context.system.processes };
    ScreenCapture screenCapture { testEnvironment, scriptLauncher, context.system.userFolders, context.system.clock };
    AccessibilityHelper accessibilityHelper { context.system.accessibility, context.system.scripts,
        context.system.scheduler };
    // The key path; its executor only records what it is handed.
    KeyPath keyPath { context.system, keyProfile };
    // The executor (DispatchCalls.cpp): performs what the key path accepts, after the key path's record of it.
    Dispatch dispatch { context.system, actionUsage, keyPath, testEnvironment, scriptLauncher, screenCapture };
    // System keys, applications, web pages, the AI assistant and quick flip (SystemKeyCalls.cpp), installed in
    // the executor.
    SystemKeyOperations systemKeyOperations { context.system, dispatch, keyPath, testEnvironment, scriptLauncher };
    // Window snapping, full screen and minimise, power commands and force quit (WindowCalls.cpp), installed in
    // the executor.
    WindowOperations windowOperations { context, dispatch, keyPath, testEnvironment, scriptLauncher };
    // Made on first use, as the program does: making it reads the system's function-key mode.
    FnKeyModeHelper &fnKeyModeHelper();
    std::unique_ptr<FnKeyModeHelper> fnKeyModeHelperInstance;
    // The application layer (AppCalls.cpp), made at the first application call.
    AppLayer &app();
    std::unique_ptr<AppLayer> appLayer;
};

} // namespace tobrin::scenario

#pragma once

#include "ScenarioContext.h"
#include "Tobrin/app/AppDelegate.h"
#include "Tobrin/app/BackgroundModeManager.h"
#include "Tobrin/app/BatteryHelper.h"
#include "Tobrin/app/MenuBarExtraPresenter.h"

namespace tobrin::scenario {

// The application layer on the simulated system: the background mode manager, the application delegate, the
// menu-bar menu and the battery reader. Made at a scenario's first application call, as the program makes them
// at launch; its log lines go to the program's runtime log.
struct AppLayer {
    explicit AppLayer(ScenarioContext &context);
    ~AppLayer();

    BackgroundModeManager backgroundMode;
    AppDelegate delegate;
    MenuBarExtraPresenter menu;
    BatteryHelper battery;
    sim::SimApplicationShell &shell;
};

} // namespace tobrin::scenario

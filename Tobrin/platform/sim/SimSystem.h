#pragma once

#include "Tobrin/platform/sim/SimClock.h"
#include "Tobrin/platform/sim/SimConsole.h"
#include "Tobrin/platform/sim/SimDataFolder.h"
#include "Tobrin/platform/sim/SimScheduler.h"
#include "Tobrin/platform/sim/SimSettingsStore.h"
#include "Tobrin/platform/sim/SimTrace.h"

namespace tobrin::sim {

// The whole simulated machine for one test or scenario: every simulated service, sharing one
// virtual clock and one trace. Members are public so a test can set the world and read it back.
struct SimSystem {
    SimClock clock;
    SimTrace trace{clock};
    SimScheduler scheduler{clock};
    SimSettingsStore settings;
    SimConsole console{trace};
    SimDataFolder dataFolder;
};

} // namespace tobrin::sim

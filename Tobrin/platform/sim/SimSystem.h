/*
 * Wires the simulated services into one object. Time flows from the clock into the trace, which
 * stamps entries with it, and into the scheduler, which moves it forward. Services given the trace
 * write to one shared record, so the order of actions across services can be checked. Members are
 * built in declaration order and destroyed in reverse, so each one must stay below those it is
 * given.
 */
#pragma once

#include "Tobrin/platform/sim/SimAccessibility.h"
#include "Tobrin/platform/sim/SimApplicationFolders.h"
#include "Tobrin/platform/sim/SimApplicationShell.h"
#include "Tobrin/platform/sim/SimClickSound.h"
#include "Tobrin/platform/sim/SimClock.h"
#include "Tobrin/platform/sim/SimConsole.h"
#include "Tobrin/platform/sim/SimDataFolder.h"
#include "Tobrin/platform/sim/SimDisplayBrightness.h"
#include "Tobrin/platform/sim/SimEventPoster.h"
#include "Tobrin/platform/sim/SimFloatingPanelService.h"
#include "Tobrin/platform/sim/SimFnKeyPreference.h"
#include "Tobrin/platform/sim/SimHapticFeedback.h"
#include "Tobrin/platform/sim/SimInputSources.h"
#include "Tobrin/platform/sim/SimLoginItems.h"
#include "Tobrin/platform/sim/SimPasteboard.h"
#include "Tobrin/platform/sim/SimPointer.h"
#include "Tobrin/platform/sim/SimPowerSource.h"
#include "Tobrin/platform/sim/SimProcessControl.h"
#include "Tobrin/platform/sim/SimProcessInfo.h"
#include "Tobrin/platform/sim/SimProcessRunner.h"
#include "Tobrin/platform/sim/SimScheduler.h"
#include "Tobrin/platform/sim/SimScreens.h"
#include "Tobrin/platform/sim/SimScriptRunner.h"
#include "Tobrin/platform/sim/SimSessionControl.h"
#include "Tobrin/platform/sim/SimSettingsStore.h"
#include "Tobrin/platform/sim/SimStudioWindowService.h"
#include "Tobrin/platform/sim/SimTactileService.h"
#include "Tobrin/platform/sim/SimTrace.h"
#include "Tobrin/platform/sim/SimUserFolders.h"
#include "Tobrin/platform/sim/SimWindowList.h"
#include "Tobrin/platform/sim/SimWorkspace.h"

namespace tobrin::sim {

// The whole simulated machine for one test or scenario: every simulated service, sharing one
// virtual clock and one trace. Members are public so a test can set the world and read it back.
struct SimSystem {
    // First, because the trace and the scheduler are built on it; a test moves it through the
    // scheduler so that due tasks run on the way.
    SimClock clock;
    // Holds a reference to the clock above. A copied trace would still read the original's clock,
    // so pass the whole system by reference.
    SimTrace trace { clock };
    SimScheduler scheduler { clock };
    SimSettingsStore settings;
    SimConsole console { trace };
    SimDataFolder dataFolder { scheduler };
    // Must stay above processControl, which keeps a reference to it and marks ended applications
    // in its list.
    SimWorkspace workspace { trace };
    SimWindowList windows;
    SimEventPoster eventPoster { trace };
    SimPasteboard pasteboard { trace, scheduler };
    // The three floating panels, with their fade-out times.
    SimFloatingPanelService clipboardPanel { trace, scheduler, QStringLiteral("clipboardHistory"), 0.12 };
    SimFloatingPanelService scratchpadPanel { trace, scheduler, QStringLiteral("scratchpad"), 0.12 };
    SimFloatingPanelService actionsRingPanel { trace, scheduler, QStringLiteral("actionsRing"), 0.15 };
    SimTactileService tactile { trace };
    SimClickSound clickSound { trace };
    SimHapticFeedback haptics { trace };
    SimStudioWindowService studioWindow { trace };
    SimProcessInfo processInfo;
    SimScriptRunner scripts { trace, scheduler };
    // Takes the scheduler only to note whether a call came from a background task.
    SimProcessRunner processes { trace, scheduler };
    // Is handed the process runner, so it must stay below it.
    SimFnKeyPreference fnKeyPreference { trace, processes };
    SimUserFolders userFolders;
    SimAccessibility accessibility { trace };
    // Needs accessibility to be built already.
    SimInputSources inputSources { trace, accessibility };
    SimApplicationShell applicationShell { trace };
    SimApplicationFolders applicationFolders;
    SimLoginItems loginItems { trace };
    SimPowerSource powerSource;
    SimPointer pointer;
    SimScreens screens;
    SimDisplayBrightness displayBrightness;
    SimSessionControl session { trace };
    // Shares the workspace, so a process ended here also shows as terminated to code that looks it
    // up there.
    SimProcessControl processControl { trace, workspace };
};

} // namespace tobrin::sim

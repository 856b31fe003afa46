#pragma once

#include "Tobrin/engine/ActionExecutor.h"
#include "Tobrin/engine/EventTapManager.h"
#include "Tobrin/engine/ForceQuit.h"
#include "Tobrin/engine/KeyGrabPlanner.h"
#include "Tobrin/engine/KeySynthesizer.h"
#include "Tobrin/engine/RuntimeLog.h"
#include "Tobrin/engine/ScreenCapture.h"
#include "Tobrin/engine/ScriptLauncher.h"
#include "Tobrin/engine/StatusLine.h"
#include "Tobrin/engine/SystemKeys.h"
#include "Tobrin/engine/TargetApplication.h"
#include "Tobrin/engine/TestEnvironment.h"
#include "Tobrin/engine/WindowCommands.h"
#include "Tobrin/engine/WindowSnapper.h"
#include "Tobrin/model/ActionUsageTracker.h"
#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/platform/desktop/DesktopClock.h"
#include "Tobrin/platform/desktop/DesktopPasteboard.h"
#include "Tobrin/platform/desktop/DesktopPointer.h"
#include "Tobrin/platform/desktop/DesktopProcessControl.h"
#include "Tobrin/platform/desktop/DesktopScreens.h"
#include "Tobrin/platform/desktop/QtScheduler.h"
#include "Tobrin/platform/sim/SimSystem.h"
#include "Tobrin/platform/x11/X11Services.h"
#include "XDesktop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace x11test {

using namespace tobrin;

// The program's core on the X11 backend, as the application composes it: the profile store, the event taps and
// the executor on real grabs, XTest, the real clipboard and real time. Settings and the data folder are the
// simulated ones (in memory and a temporary folder); so are the services the keys under test never reach.
struct X11World {
    explicit X11World(std::unique_ptr<x11::X11Services> services)
        : x(std::move(services))
    {
        x->setOwnApplicationId(sys.processInfo.bundleIdentifier().value_or(QString()));
        tap.setExecutor(&executor);
        systemKeys.installInto(executor.operations());
        snapper.installInto(executor.operations());
        windowCommands.installInto(executor.operations());
        forceQuit.installInto(executor.operations());
        tap.createRoad(InputRoad::sessionTap);
        tap.createRoad(InputRoad::hidMonitor);
        tap.createRoad(InputRoad::localMonitor);
    }

    void bind(FKey key, const ConfiguredAction &config) { profile.setConfig(config, key); }

    std::unique_ptr<x11::X11Services> x;
    sim::SimSystem sys;
    desktop::DesktopClock clock;
    desktop::QtScheduler scheduler;
    desktop::DesktopPasteboard pasteboard;
    desktop::DesktopScreens screens;
    desktop::DesktopPointer pointer;
    desktop::DesktopProcessControl processControl;
    ActionUsageTracker usage { sys.settings, sys.dataFolder, sys.console, clock };
    KeyProfile profile { sys.settings, sys.dataFolder, sys.console, x->workspace(), usage };
    KeyGrabPlanner keyGrabs { profile, sys.studioWindow, x->workspace(), x->inputSources() };
    StatusLine statusLine { scheduler };
    RuntimeLog log { clock, scheduler, sys.dataFolder };
    EventTapManager tap { profile, clock, scheduler, statusLine, log, x->inputSources(), sys.applicationShell,
        sys.studioWindow, sys.tactile };
    TestEnvironment testEnvironment { sys.processInfo };
    ScriptLauncher scripts { testEnvironment, scheduler, sys.scripts, sys.processes };
    ScreenCapture screenCapture { testEnvironment, scripts, sys.userFolders, clock };
    TargetApplication target { x->workspace(), x->windowList(), scheduler, sys.processInfo };
    KeySynthesizer keys { x->eventPoster(), scheduler, testEnvironment, target };
    ActionExecutor executor { usage, statusLine, testEnvironment, target, keys, pasteboard, scheduler, x->workspace(),
        scripts, screenCapture, { sys.actionsRingPanel, sys.clipboardPanel, sys.scratchpadPanel } };
    SystemKeys systemKeys { x->eventPoster(), scheduler, clock, scripts, sys.scripts, sys.displayBrightness, pointer,
        screens, statusLine };
    WindowSnapper snapper { x->workspace(), x->accessibility(), screens, target, scheduler, scripts, statusLine };
    WindowCommands windowCommands { x->workspace(), x->accessibility(), target, scripts, statusLine,
        sys.applicationShell, {} };
    ForceQuit forceQuit { testEnvironment, target, keys, scripts, processControl, statusLine };
};

// Tests of the program on the test display: skipped, saying why, where there is none.
class WorldOnTestDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!xdesktop::hasTestDisplay()) {
            std::puts(qPrintable(xdesktop::skipReason()));
            GTEST_SKIP() << qPrintable(xdesktop::skipReason());
        }
        // Applications are named by the fixture's desktop entries, never by those installed on the machine.
        qputenv("XDG_DATA_HOME", TOBRIN_TEST_DATA "/x11-share-home");
        qputenv("XDG_DATA_DIRS", TOBRIN_TEST_DATA "/x11-share");
        auto services = x11::X11Services::open();
        ASSERT_TRUE(services) << "the test display does not answer";
        world = std::make_unique<X11World>(std::move(services));
    }
    void TearDown() override { world.reset(); }

    std::unique_ptr<X11World> world;
};

} // namespace x11test

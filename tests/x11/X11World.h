#pragma once

#include "Tobrin/engine/Engine.h"
#include "Tobrin/engine/RuntimeLog.h"
#include "Tobrin/engine/StatusLine.h"
#include "Tobrin/model/ActionUsageTracker.h"
#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/panels/ClipboardHistoryManager.h"
#include "Tobrin/platform/desktop/DesktopClock.h"
#include "Tobrin/platform/desktop/DesktopPasteboard.h"
#include "Tobrin/platform/desktop/DesktopPointer.h"
#include "Tobrin/platform/desktop/DesktopProcessControl.h"
#include "Tobrin/platform/desktop/DesktopScreens.h"
#include "Tobrin/platform/desktop/QtScheduler.h"
#include "Tobrin/platform/sim/SimSystem.h"
#include "Tobrin/platform/x11/ToolkitSelectionRequests.h"
#include "Tobrin/platform/x11/X11ClipboardReader.h"
#include "Tobrin/platform/x11/X11Services.h"
#include "XDesktop.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace x11test {

using namespace tobrin;

// The program's core on the X11 backend, as the application composes it: the profile store, the event taps and
// the executor on real grabs, XTest, the real clipboard and real time. Settings and the data folder are the
// simulated ones (in memory and a temporary folder); so are the services the keys under test never reach.
// The tests of the real display open no window of the program's to minimise.
struct NoOwnWindows : OwnWindows {
    std::optional<ApplicationShell::WindowId> studioWindow() const override { return std::nullopt; }
    std::optional<ApplicationShell::WindowId> keyWindow() const override { return std::nullopt; }
    void miniaturize(ApplicationShell::WindowId) override { }
};

struct X11World {
    explicit X11World(std::unique_ptr<x11::X11Services> services)
        : x(std::move(services))
    {
        x->setOwnApplicationId(sys.processInfo.bundleIdentifier().value_or(QString()));
        pasteboard.setReader(x11::X11ClipboardReader::openingAtFirstRead(clipboardReader));
        selectionRequests = x11::ToolkitSelectionRequests::tellTaking(pasteboard);
        tap.createRoad(InputRoad::sessionTap);
        tap.createRoad(InputRoad::hidMonitor);
        tap.createRoad(InputRoad::localMonitor);
    }
    // Work still running in the background (the clipboard history measuring a copy) holds references to the
    // services and hands its result to the scheduler: it ends before they go, as at the program's end.
    ~X11World() { QThreadPool::globalInstance()->waitForDone(); }
    X11World(const X11World &) = delete;
    X11World &operator=(const X11World &) = delete;

    void bind(FKey key, const ConfiguredAction &config) { profile.setConfig(config, key); }
    // Binds the key to the shortcut the tests watch for: Control+B (the core's Command stands for Control here).
    void bindControlB(FKey key)
    {
        CustomShortcut controlB;
        controlB.keyCode = 11; // B
        controlB.command = true;
        bind(key, ConfiguredAction({ .action = KeyAction::keyboardShortcut, .customShortcut = controlB }));
    }
    // What the clipboard history takes, as the program gives it.
    ClipboardHistoryManager::Services clipboardHistoryServices()
    {
        return { .pasteboard = pasteboard,
            .storage = { .folder = sys.dataFolder, .settings = sys.settings, .notice = {} },
            .scheduler = scheduler,
            .clock = clock,
            .log = log,
            .workspace = x->workspace(),
            .keys = engine.keys,
            .testEnvironment = engine.testEnvironment };
    }

    std::unique_ptr<x11::X11Services> x;
    sim::SimSystem sys;
    desktop::DesktopClock clock;
    desktop::QtScheduler scheduler;
    std::unique_ptr<x11::X11ClipboardReader> clipboardReader;
    desktop::DesktopPasteboard pasteboard;
    std::unique_ptr<x11::ToolkitSelectionRequests> selectionRequests;
    desktop::DesktopScreens screens;
    desktop::DesktopPointer pointer;
    desktop::DesktopProcessControl processControl;
    ActionUsageTracker usage { sys.settings, sys.dataFolder, sys.console, clock };
    KeyProfile profile { sys.settings, sys.dataFolder, sys.console, x->workspace(), usage };
    StatusLine statusLine { scheduler };
    RuntimeLog log { clock, scheduler, sys.dataFolder };
    NoOwnWindows ownWindows;
    Engine engine { { .clock = clock,
                        .scheduler = scheduler,
                        .workspace = x->workspace(),
                        .windows = x->windowList(),
                        .inputSources = x->inputSources(),
                        .poster = x->eventPoster(),
                        .pasteboard = pasteboard,
                        .accessibility = x->accessibility(),
                        .scripts = sys.scripts,
                        .processes = sys.processes,
                        .processInfo = sys.processInfo,
                        .folders = sys.userFolders,
                        .screens = screens,
                        .pointer = pointer,
                        .brightness = sys.displayBrightness,
                        .session = sys.session,
                        .processControl = processControl,
                        .applicationShell = sys.applicationShell,
                        .tactile = sys.tactile },
        { .usage = usage,
            .keyProfile = profile,
            .statusLine = statusLine,
            .log = log,
            .studioWindow = sys.studioWindow,
            .panels = { sys.actionsRingPanel, sys.clipboardPanel, sys.scratchpadPanel },
            .ownWindows = ownWindows } };
    EventTapManager &tap = engine.eventTap;
    KeyGrabPlanner &keyGrabs = engine.keyGrabs;
    ActionExecutor &executor = engine.executor;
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

    // Waits out the core's de-duplication, so that the next press of a key counts as a new one.
    static void waitForNextPress()
    {
        xdesktop::settle(static_cast<int>(EventTapManager::kHeldDuplicateWindow * 1000) + 50);
    }

    std::unique_ptr<X11World> world;
};

} // namespace x11test

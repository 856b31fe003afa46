#pragma once

#include "Tobrin/app/BatteryHelper.h"
#include "Tobrin/engine/ActionExecuting.h"
#include "Tobrin/engine/ShortcutPlaying.h"
#include "Tobrin/main_window/MainContentPresenter.h"
#include "Tobrin/main_window/MainWindowServices.h"
#include "Tobrin/main_window/StudioPresenters.h"
#include "Tobrin/studio_keyboard/KeyboardTactileEngine.h"
#include "app/AppWorld.h"

#include <memory>

namespace tobrin::test {

// Counts what the picker's test button runs and what its recorder plays.
class CountingExecutor : public ActionExecuting, public ShortcutPlaying {
public:
    void execute(const ConfiguredAction &) override { ++runs; }
    void executeMultiKeyShortcuts(const QList<CustomShortcut> &, MultiKeyPlaybackMode) override { ++plays; }
    int runs = 0;
    int plays = 0;
};

// The studio window's services on a simulated machine, with the window's own state.
struct MainWindowWorld {
    MainWindowWorld()
        : app(world.build())
    {
    }

    MainWindowServices services()
    {
        return MainWindowServices { .profile = app.keyProfile,
            .interception = app.eventTap.state(),
            .statusLine = app.statusLine,
            .fnHelper = app.fnKeyMode,
            .batteryHelper = battery,
            .bgManager = app.background,
            .accessibility = app.accessibility,
            .workspace = world.sys.workspace,
            .usage = app.usage,
            .executor = executor,
            .shortcutPlayer = executor,
            .scheduler = world.sys.scheduler,
            .applicationFolders = world.sys.applicationFolders };
    }

    // Customizes the keys in the profile open in the editor.
    void customize(std::initializer_list<FKey> keys)
    {
        for (FKey key : keys)
            app.keyProfile.setAction(KeyAction::calculator, key);
    }

    AppWorld world;
    AppWorld::Objects &app;
    CountingExecutor executor;
    BatteryHelper battery { world.sys.powerSource, world.sys.scheduler };
    KeyboardTactileEngine tactile { app.keyProfile, world.sys.settings, world.sys.scheduler, world.sys.applicationShell,
        world.sys.studioWindow, world.sys.clickSound, world.sys.haptics, {} };
    MainContentPresenter content { app.eventTap.state() };
    // The window's presenters as the program composes them, for the widgets' tests.
    StudioPresenters studio { services(), tactile };
};

} // namespace tobrin::test

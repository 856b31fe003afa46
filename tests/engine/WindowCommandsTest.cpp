/*
 * Runs the full-screen and minimise commands against a simulated desktop and checks which routes
 * they try, in what order, and which status text they show. A test puts windows and the
 * application in front in place, calls the command, then compares the recorded effects and
 * statuses with exact lists. Failed attempts are recorded too, so the lists prove the order of the
 * fallbacks. Both records grow over the life of a world, which is why table-driven tests build a
 * new one for each case.
 */
#include "Tobrin/engine/WindowCommands.h"

#include "WindowWorld.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace windows;
using Button = tobrin::sim::SimAccessibility::Button;
using Window = tobrin::sim::SimAccessibility::Window;

namespace {

// Serves as the simulated desktop and also as the OwnWindows that the commands ask about the
// program's own windows, hence the *this passed to them.
struct CommandsWorld : WindowWorld, OwnWindows {
    std::optional<ApplicationShell::WindowId> studioWindow() const override { return studioWindowId; }
    // Asked of the shell at each call, so a key window that resigned after going to the Dock is no
    // longer reported.
    std::optional<ApplicationShell::WindowId> keyWindow() const override { return sys.applicationShell.keyWindow(); }
    // Changes the simulated window and also logs its id, because the shell's state alone would not
    // tell in which order windows were minimised.
    void miniaturize(ApplicationShell::WindowId id) override
    {
        sys.applicationShell.setMiniaturized(id, true);
        miniaturized.append(id);
    }

    std::optional<ApplicationShell::WindowId> studioWindowId;
    QList<ApplicationShell::WindowId> miniaturized;
    // The base classes are constructed before this member, so the references it receives already
    // point at live objects.
    WindowCommands commands { sys.workspace, sys.accessibility, target, scripts, statusLine, sys.applicationShell,
        *this };
};

} // namespace

// Covers each step of the fallback chain. The status depends on the route: writing the attribute
// gives Entered or Exited, because the new value is known, while the button and the script give
// the neutral Toggled.
TEST(WindowCommands, FullScreenTriesTheButtonThenTheAttributeThenTheScript)
{
    struct Case {
        const char *name;
        Button button;
        // Empty stands for an attribute that holds no Boolean. There is then no value to invert,
        // so the command goes on to the script without trying a write.
        std::optional<bool> fullScreen;
        bool readable;
        bool settable;
        QStringList effects;
        QString status;
    };
    // A script's effect shows its first line alone. The minimise test expects the same entry, so
    // it proves that a script ran but not which one.
    const QString script = u"script tell application \"System Events\""_s;
    const Case cases[] = {
        { "button", Button::works, false, true, true, { u"press fullScreen"_s }, u"Full-Screen Mode Toggled"_s },
        { "attribute off", Button::absent, false, true, true, { u"fullScreen true"_s }, u"Entered Full-Screen Mode"_s },
        { "attribute on", Button::absent, true, true, true, { u"fullScreen false"_s }, u"Exited Full-Screen Mode"_s },
        { "button fails", Button::fails, false, true, true, { u"press fullScreen failed"_s, u"fullScreen true"_s },
            u"Entered Full-Screen Mode"_s },
        { "attribute no Boolean", Button::absent, std::nullopt, true, true, { script }, u"Full-Screen Mode Toggled"_s },
        { "attribute unreadable", Button::absent, false, false, true, { script }, u"Full-Screen Mode Toggled"_s },
        { "attribute refused", Button::absent, false, true, false, { u"fullScreen true failed"_s, script },
            u"Full-Screen Mode Toggled"_s },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CommandsWorld world;
        Window window;
        window.fullScreenButton = c.button;
        window.fullScreen = c.fullScreen;
        window.fullScreenReadable = c.readable;
        window.fullScreenSettable = c.settable;
        world.sys.accessibility.addWindow(kSafariPid, window);
        world.commands.executeToggleFullscreen();
        EXPECT_EQ(world.effects(), c.effects);
        EXPECT_EQ(world.statuses, QStringList({ c.status }));
    }
}

// The second call starts from the state the first one left, so the command must read the attribute
// afresh each time: false becomes true, then true becomes false.
TEST(WindowCommands, FullScreenAttributeEntersThenExits)
{
    CommandsWorld world;
    Window window;
    window.fullScreenButton = Button::absent;
    const auto id = world.sys.accessibility.addWindow(kSafariPid, window);
    world.commands.executeToggleFullscreen();
    EXPECT_EQ(world.sys.accessibility.window(kSafariPid, id)->fullScreen, true);
    world.commands.executeToggleFullscreen();
    EXPECT_EQ(world.sys.accessibility.window(kSafariPid, id)->fullScreen, false);
    EXPECT_EQ(world.statuses, QStringList({ u"Entered Full-Screen Mode"_s, u"Exited Full-Screen Mode"_s }));
}

TEST(WindowCommands, FullScreenWithTheProgramInFrontActsOnTheTargetWithoutActivatingIt)
{
    CommandsWorld world;
    world.front(kProgram);
    Window window;
    window.fullScreenButton = Button::works;
    const auto id = world.sys.accessibility.addWindow(kSafariPid, window);
    world.commands.executeToggleFullscreen();
    // Activating the target would add an entry of its own, so the exact list also proves that none
    // took place.
    EXPECT_EQ(world.effects(), QStringList({ u"press fullScreen"_s }));
    EXPECT_EQ(world.sys.accessibility.window(kSafariPid, id)->fullScreen, true);
    EXPECT_EQ(world.sys.workspace.frontmostApplication()->bundleIdentifier, kProgram);
}

// Full screen still runs its script and reports a status when there is nothing to address through
// Accessibility, even with no application in front. Minimise stays silent in that last case.
TEST(WindowCommands, FullScreenWithoutWindowOrApplicationRunsTheScript)
{
    for (const bool anyApplication : { true, false }) {
        SCOPED_TRACE(anyApplication ? "no window" : "no frontmost application");
        CommandsWorld world;
        if (!anyApplication)
            world.sys.workspace.setFrontmostApplication(std::nullopt, false);
        world.commands.executeToggleFullscreen();
        // Lets the queued script run before the list of runs is read.
        world.sys.scheduler.runDue();
        // Stops the test here on a mismatch, since first() must not be called on an empty list.
        ASSERT_EQ(world.sys.scripts.runs().size(), 1);
        EXPECT_EQ(world.sys.scripts.runs().first().source, WindowCommands::fullScreenScript());
        EXPECT_EQ(world.statuses, QStringList({ u"Full-Screen Mode Toggled"_s }));
    }
}

// The order is the reverse of full screen: attribute first, then button. A refused write and a
// failed press both leave an entry, an absent button leaves none, and the status is the same by
// all routes.
TEST(WindowCommands, MinimiseTriesTheAttributeThenTheButtonThenTheScript)
{
    struct Case {
        const char *name;
        bool settable;
        Button button;
        QStringList effects;
    };
    const QString script = u"script tell application \"System Events\""_s;
    const Case cases[] = {
        { "attribute", true, Button::works, { u"minimized true"_s } },
        { "button", false, Button::works, { u"minimized true failed"_s, u"press minimize"_s } },
        { "button fails", false, Button::fails, { u"minimized true failed"_s, u"press minimize failed"_s, script } },
        { "neither", false, Button::absent, { u"minimized true failed"_s, script } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CommandsWorld world;
        Window window;
        window.minimizedSettable = c.settable;
        window.minimizeButton = c.button;
        world.sys.accessibility.addWindow(kSafariPid, window);
        world.commands.executeMinimizeWindow();
        EXPECT_EQ(world.effects(), c.effects);
        EXPECT_EQ(world.statuses, QStringList({ u"Window Minimized"_s }));
    }
}

TEST(WindowCommands, MinimiseWithTheProgramInFrontTakesItsOwnWindowFirst)
{
    CommandsWorld world;
    world.front(kProgram);
    // A decoy: if the command passed over the program's own windows, this one would be minimised
    // and show up in the effects.
    world.sys.accessibility.addWindow(kSafariPid, Window {});
    // Added before the others, so picking simply the first window of the list would wrongly take
    // this panel.
    const auto panel = world.sys.applicationShell.addWindow(u"Ring"_s, true, true);
    const auto first = world.sys.applicationShell.addWindow(u"Other"_s, false, true);
    const auto key = world.sys.applicationShell.addWindow(u"Key"_s, false, true);
    const auto studio = world.sys.applicationShell.addWindow(u"Studio"_s, false, true);
    world.sys.applicationShell.makeKeyAndOrderFront(key);

    world.studioWindowId = studio;
    world.commands.executeMinimizeWindow();
    // Without a studio window the next run moves on to the key window.
    world.studioWindowId.reset();
    world.commands.executeMinimizeWindow();
    // The key window went to the Dock and resigned: the first window that is no panel is next.
    world.commands.executeMinimizeWindow();
    EXPECT_EQ(world.miniaturized, QList<ApplicationShell::WindowId>({ studio, key, first }));
    EXPECT_NE(world.miniaturized.first(), panel);
    // Looks just for minimise entries, as making a window key may leave effects of its own.
    EXPECT_EQ(world.effects().filter(u"minimized"_s), QStringList());
    EXPECT_EQ(world.statuses, QStringList(3, u"Window Minimized"_s));
}

// A panel does not count as a window to minimise, so the command falls through to the target
// application, and the program stays in front.
TEST(WindowCommands, MinimiseWithOnlyPanelsOfItsOwnTakesTheTargetsWindowWithoutActivatingIt)
{
    CommandsWorld world;
    world.front(kProgram);
    world.sys.applicationShell.addWindow(u"Ring"_s, true, true);
    const auto id = world.sys.accessibility.addWindow(kSafariPid, Window {});
    world.commands.executeMinimizeWindow();
    EXPECT_TRUE(world.miniaturized.isEmpty());
    EXPECT_TRUE(world.sys.accessibility.window(kSafariPid, id)->minimized);
    EXPECT_EQ(world.effects(), QStringList({ u"minimized true"_s }));
    EXPECT_EQ(world.statuses, QStringList({ u"Window Minimized"_s }));
}

TEST(WindowCommands, MinimiseWithNothingToActOnShowsNothing)
{
    CommandsWorld world;
    world.sys.workspace.setFrontmostApplication(std::nullopt, false);
    world.commands.executeMinimizeWindow();
    EXPECT_EQ(world.effects(), QStringList());
    EXPECT_TRUE(world.statuses.isEmpty());
}

TEST(WindowCommands, TestRunKeepsAccessibilityAndDropsOnlyTheScripts)
{
    CommandsWorld world;
    world.setTestRun(true);
    // No window exists yet, so this call ends at the script, which a test run drops. Its status
    // still appears, which is why three statuses face two effects below.
    world.commands.executeToggleFullscreen();
    Window window;
    window.fullScreenButton = Button::works;
    world.sys.accessibility.addWindow(kSafariPid, window);
    world.commands.executeToggleFullscreen();
    world.commands.executeMinimizeWindow();
    EXPECT_EQ(world.effects(), QStringList({ u"press fullScreen"_s, u"minimized true"_s }));
    EXPECT_EQ(world.statuses,
        QStringList({ u"Full-Screen Mode Toggled"_s, u"Full-Screen Mode Toggled"_s, u"Window Minimized"_s }));
}

TEST(WindowCommands, ScriptsAreTheFixedTexts)
{
    const QStringList fullScreen = WindowCommands::fullScreenScript().split(u'\n');
    // Guards the at() calls below, whose indexes count from zero and must lie within the list.
    ASSERT_EQ(fullScreen.size(), 22);
    EXPECT_EQ(fullScreen.at(4), u"            click menu item \"Enter Full Screen\" of menu \"View\" of menu bar 1"_s);
    EXPECT_EQ(fullScreen.at(15), u"                    -- Standard macOS key combination fallback (^\u2318F)"_s);
    EXPECT_EQ(fullScreen.at(16), u"                    keystroke \"f\" using {control down, command down}"_s);
    EXPECT_EQ(fullScreen.last(), u"end tell"_s);
    EXPECT_EQ(WindowCommands::minimizeScript(),
        u"tell application \"System Events\"\n"
        "    set frontApp to first application process whose frontmost is true\n"
        "    if (count of windows of frontApp) > 0 then\n"
        "        set value of attribute \"AXMinimized\" of window 1 of frontApp to true\n"
        "    end if\n"
        "end tell"_s);
}

/*
 * Runs the power commands against a simulated machine and checks the status text each one shows
 * and the system requests it sets off. A table pairs four commands with their text and their
 * effects in order, and two tests walk it, once as a normal run and once as a test run. The other
 * tests take single routes apart: the login window event, the matching of menu titles and the
 * press of a menu item. Worlds are built afresh inside the loops, so the effects of one command
 * cannot be counted for the next.
 */
#include "Tobrin/engine/PowerCommands.h"

#include "WindowWorld.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace windows;
using MenuItem = tobrin::sim::SimAccessibility::MenuItem;

namespace {

struct PowerWorld : WindowWorld {
    PowerWorld()
    {
        // The menu has an item without a title and titles that end in an ellipsis, so a search has
        // to get past the one and cope with the other.
        sys.accessibility.setFirstMenu(kFinderPid,
            QList<MenuItem> { { u"About This Mac"_s }, { std::nullopt }, { u"System Settings\u2026"_s }, { u"Sleep"_s },
                { u"Restart\u2026"_s }, { u"Shut Down\u2026"_s }, { u"Lock Screen"_s } });
    }

    // This member is built before the constructor body sets the menu, so the menu must be looked
    // up when a command runs, not when the commands object is made.
    PowerCommands power { testEnvironment, scripts, sys.scheduler, sys.session, sys.workspace, sys.accessibility,
        statusLine };
};

struct Command {
    const char *name;
    // Holds a pointer to a member function; calling it with a PowerCommands runs that member on
    // the object passed in.
    std::function<void(PowerCommands &)> run;
    QString status;
    // Compared as a whole list, so a missing, added or reordered route fails the test.
    QStringList effects;
};

// The order differs by command: sleep starts with a process and presses the menu second, while
// shut down and restart start with the session event and leave the menu to the end. Display sleep
// has a single route.
QList<Command> commands()
{
    return {
        { "sleep", &PowerCommands::executeSystemSleep, u"Sleeping Mac..."_s,
            { u"process /usr/bin/pmset sleepnow"_s, u"menu Sleep"_s, u"script tell application \"Finder\" to sleep"_s,
                u"script tell application \"System Events\" to sleep"_s } },
        { "display sleep", &PowerCommands::executeDisplaySleep, u"Display Sleeping..."_s,
            { u"process /usr/bin/pmset displaysleepnow"_s } },
        { "shut down", &PowerCommands::executeSystemShutDown, u"Shutting Down Mac..."_s,
            { u"session shut"_s, u"process /usr/bin/osascript -e tell application \"System Events\" to shut down"_s,
                u"script tell application \"System Events\" to shut down"_s,
                u"script tell application \"Finder\" to shut down"_s, u"menu Shut Down\u2026"_s } },
        { "restart", &PowerCommands::executeSystemRestart, u"Restarting Mac..."_s,
            { u"session rest"_s, u"process /usr/bin/osascript -e tell application \"System Events\" to restart"_s,
                u"script tell application \"System Events\" to restart"_s,
                u"script tell application \"Finder\" to restart"_s, u"menu Restart\u2026"_s } },
    };
}

} // namespace

TEST(PowerCommands, EachCommandShowsItsTextAndFiresEveryRoute)
{
    for (const Command &c : commands()) {
        SCOPED_TRACE(c.name);
        PowerWorld world;
        c.run(world.power);
        // Only the text, before anything has run.
        EXPECT_EQ(world.statuses, QStringList({ c.status }));
        EXPECT_EQ(world.effects(), c.effects);
    }
}

TEST(PowerCommands, InATestRunOnlyTheTextIsShown)
{
    for (const Command &c : commands()) {
        SCOPED_TRACE(c.name);
        PowerWorld world;
        // The flag is set after the commands were built, so it has to be read at the time of the
        // call.
        world.setTestRun(true);
        c.run(world.power);
        EXPECT_EQ(world.effects(), QStringList());
        EXPECT_EQ(world.statuses, QStringList({ c.status }));
    }
}

TEST(PowerCommands, LoginWindowEventIsSentOffTheMainThread)
{
    PowerWorld world;
    world.power.sendLoginWindowEvent(fourCharCode("shut"));
    // Still empty here, because the call only queues the send; running the due work on the next
    // line delivers it.
    EXPECT_TRUE(world.sys.session.sentEvents().isEmpty());
    world.sys.scheduler.runDue();
    // The four characters are packed with the first in the highest byte: s, h, u, t are 73, 68,
    // 75, 74 in hex, giving 0x73687574.
    EXPECT_EQ(world.sys.session.sentEvents(), QList<std::uint32_t>({ 0x73687574u }));
    // A failed send is dropped.
    world.sys.session.setEventsFail(true);
    world.power.executeSystemRestart();
    // The menu press is the last route of a restart, so finding it shows that the failed event did
    // not cut the sequence short.
    EXPECT_EQ(world.effects().filter(u"menu"_s), QStringList({ u"menu Restart\u2026"_s }));
}

TEST(PowerCommands, MenuTitlesMatchWithoutEllipsisCaseOrSpaces)
{
    struct Case {
        QString item;
        QString target;
        bool matches;
    };
    // Extra words after the target are accepted in "Restart Now", but not in " Shut Down Later",
    // where a leading space keeps the title from beginning with the target. Spaces and line breaks
    // around an otherwise equal title do no harm.
    const Case cases[] = {
        { u"Restart\u2026"_s, u"Restart"_s, true },
        { u"  RESTART \n"_s, u"restart"_s, true },
        { u"\u2026Restart"_s, u"Restart"_s, true },
        { u"Restart Now"_s, u"Restart"_s, true },
        { u"Shut Down\u2026"_s, u"Shut Down\u2026"_s, true },
        { u"Sleep"_s, u"Sleep"_s, true },
        { u"Log Out"_s, u"Restart"_s, false },
        { u" Shut Down Later"_s, u"Shut Down"_s, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item.toStdString() + " / " + c.target.toStdString());
        EXPECT_EQ(PowerCommands::titleMatches(c.item, c.target), c.matches);
    }
}

TEST(PowerCommands, MenuPressTakesTheFirstMatchingItemOnce)
{
    PowerWorld world;
    // The second item is set to fail when pressed, and two later items would match as well. A
    // fallback to either of them would add a second effect to the list checked below.
    world.sys.accessibility.setFirstMenu(kFinderPid,
        QList<MenuItem> { { std::nullopt }, { u"Restart\u2026"_s, false }, { u"restart"_s }, { u"Restart"_s } });
    world.power.triggerAppleMenuActionViaAccessibility({ u"Restart"_s, u"Restart\u2026"_s });
    // The first match is pressed even when its press fails; nothing else is tried.
    EXPECT_EQ(world.effects(), QStringList({ u"menu Restart\u2026 failed"_s }));
}

TEST(PowerCommands, MenuPressNeedsFinderAndThePermissionButTheOtherRoutesDoNot)
{
    // The true pass keeps Finder but takes the accessibility permission away; the false pass
    // leaves the permission alone and lists running applications without Finder.
    for (const bool finderRunning : { true, false }) {
        SCOPED_TRACE(finderRunning ? "not trusted" : "Finder not running");
        PowerWorld world;
        if (finderRunning)
            world.sys.accessibility.setTrusted(false);
        else
            world.sys.workspace.setRunningApplications({ app(kProgram, kProgramPid), app(kSafari, kSafariPid) });
        world.power.executeSystemShutDown();
        const QStringList effects = world.effects();
        EXPECT_EQ(effects.filter(u"menu"_s), QStringList());
        // Shut down has five routes; without the menu press the session event, the process and two
        // scripts remain, the script addressed to Finder among them.
        EXPECT_EQ(effects.size(), 4);
    }
}

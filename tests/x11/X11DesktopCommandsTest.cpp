/*
 * Sends KeyActions through the core's executor and checks their effect by reading the window
 * manager's properties back from the root window. The fixture writes with request() and reads with
 * root(), both over the program's own X connection, so each needs a live world. The window manager
 * acts on a request in its own time, so the checks poll with eventually() rather than read once.
 */
#include "X11World.h"
#include "XDesktop.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;
using namespace xdesktop;

namespace {

// Desktop switching and showing the desktop through the window manager's EWMH interface, on a test display whose
// window manager is given three desktops for the test and one again after it.
class X11DesktopCommands : public x11test::WorldOnTestDisplay {
protected:
    void SetUp() override
    {
        WorldOnTestDisplay::SetUp();
        // A skip or fatal failure in the base set-up ends only that function, so it is checked
        // here before request() goes through world.
        if (IsSkipped() || HasFatalFailure())
            return;
        request("_NET_NUMBER_OF_DESKTOPS", 3);
        request("_NET_CURRENT_DESKTOP", 0);
        ASSERT_TRUE(eventually([this] { return root("_NET_NUMBER_OF_DESKTOPS") == 3 && current() == 0; }));
    }

    void TearDown() override
    {
        if (world) {
            // The show-desktop test ends with the desktop shown, so this is undone here for the
            // tests that follow.
            request("_NET_SHOWING_DESKTOP", 0);
            request("_NET_CURRENT_DESKTOP", 0);
            request("_NET_NUMBER_OF_DESKTOPS", 1);
            EXPECT_TRUE(eventually([this] { return root("_NET_NUMBER_OF_DESKTOPS") == 1; }));
        }
        WorldOnTestDisplay::TearDown();
    }

    x11::X11Connection &connection() { return world->x->connection(); }
    void request(const char *property, long value)
    {
        connection().sendRootMessage(connection().root(), connection().atom(property), { value, 0, 0, 0, 0 });
    }
    // Gives -1 when the property cannot be read, which equals no value the tests wait for, so
    // polling goes on.
    long root(const char *property)
    {
        const auto value = connection().cardinal(connection().root(), connection().atom(property), XA_CARDINAL);
        return value ? static_cast<long>(*value) : -1;
    }
    long current() { return root("_NET_CURRENT_DESKTOP"); }
};

TEST_F(X11DesktopCommands, DesktopsSwitchWithoutWrappingRound)
{
    for (KeyAction a : { KeyAction::desktopLeft, KeyAction::desktopRight })
        EXPECT_EQ(world->x->workspace().desktopCommandSupport(
                      a == KeyAction::desktopLeft ? DesktopCommand::desktopLeft : DesktopCommand::desktopRight),
            DesktopCommandSupport::native);
    // From desktop 0 of 0 to 2: left stays at 0, right goes to 1, then 2, then stays at 2, and
    // left returns to 1.
    const struct {
        KeyAction action;
        long desktop;
    } steps[] = {
        { KeyAction::desktopLeft, 0 },
        { KeyAction::desktopRight, 1 },
        { KeyAction::desktopRight, 2 },
        { KeyAction::desktopRight, 2 },
        { KeyAction::desktopLeft, 1 },
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(rawValue(s.action).toStdString());
        world->executor.execute(s.action);
        EXPECT_TRUE(eventually([&] { return current() == s.desktop; })) << current();
        // Where the desktop should stay put, the poll above passes at once; the pause and second
        // check catch a switch that comes late.
        settle(50);
        EXPECT_EQ(current(), s.desktop);
    }
}

TEST_F(X11DesktopCommands, ShowDesktopTogglesAndOthersSayTheyAreMissing)
{
    ASSERT_EQ(world->x->workspace().desktopCommandSupport(DesktopCommand::showDesktop), DesktopCommandSupport::native);
    world->executor.execute(KeyAction::showDesktop);
    EXPECT_TRUE(eventually([this] { return root("_NET_SHOWING_DESKTOP") == 1; }));
    world->executor.execute(KeyAction::showDesktop);
    EXPECT_TRUE(eventually([this] { return root("_NET_SHOWING_DESKTOP") == 0; }));
    world->executor.execute(KeyAction::smartCleanDesk);
    EXPECT_TRUE(eventually([this] { return root("_NET_SHOWING_DESKTOP") == 1; }));

    // Nothing standard shows one application's windows: a status text, and the keyboard stays as it was.
    world->executor.execute(KeyAction::appExpose);
    EXPECT_EQ(world->statusLine.text(), u"App Exposé is not available on this desktop"_s);
}

} // namespace

#include "X11World.h"
#include "XDesktop.h"

#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;
using namespace xdesktop;

namespace {

// A window of the program's own that notes the keys it is given.
class KeyLog : public QWidget {
public:
    QStringList keys;

protected:
    void keyPressEvent(QKeyEvent *event) override { keys.append(QKeySequence(event->key()).toString()); }
};

using X11LocalMonitor = x11test::WorldOnTestDisplay;

TEST_F(X11LocalMonitor, TheProgramsOwnWindowsNeverSeeTheTakenKeys)
{
    KeyLog window;
    window.setWindowTitle(u"tobrin-own-window"_s);
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(activateOwnWindow(window));

    // F6 is one of the program's keys: unbound and not grabbed, it still never reaches the program's window. A
    // letter does.
    run(u"xdotool"_s, { u"key"_s, u"F6"_s, u"a"_s });
    EXPECT_TRUE(eventually([&] { return window.keys.contains(u"A"_s); }));
    settle(100);
    EXPECT_EQ(window.keys, QStringList({ u"A"_s }));

    // With the master switch off the local monitor lets everything through.
    world->profile.setInterceptionEnabled(false);
    run(u"xdotool"_s, { u"key"_s, u"F6"_s });
    EXPECT_TRUE(eventually([&] { return window.keys.contains(u"F6"_s); })) << window.keys.join(u' ').toStdString();
}

// The keyboard's own repeats of a key held in the program's window go only to that window, never to the raw road:
// each one lights the drawn key again while the studio window is shown, and the key's release puts it out.
TEST_F(X11LocalMonitor, EachRepeatOfAKeyHeldInTheProgramsWindowLightsItAgain)
{
    const auto events = [&] {
        QStringList out;
        for (const sim::TraceEntry &e : world->sys.trace.ofKind(u"tactile"_s)) {
            if (e.fields.value(u"keyId"_s).toString() == u"Q")
                out.append(e.fields.value(u"action"_s).toString());
        }
        return out;
    };
    KeyLog window;
    window.setWindowTitle(u"tobrin-own-window"_s);
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(activateOwnWindow(window));
    world->sys.applicationShell.setActive(true);
    world->sys.studioWindow.setStudioWindowVisible(true);
    // Repeats after 200 ms, 25 a second.
    run(u"xset"_s, { u"r"_s, u"rate"_s, u"200"_s, u"25"_s });

    run(u"xdotool"_s, { u"keydown"_s, u"q"_s });
    EXPECT_TRUE(eventually([&] { return events().count(u"press"_s) >= 10; })) << events().join(u' ').toStdString();
    run(u"xdotool"_s, { u"keyup"_s, u"q"_s });
    EXPECT_TRUE(eventually([&] { return !events().isEmpty() && events().constLast() == u"release"_s; }))
        << events().join(u' ').toStdString();
    run(u"xset"_s, { u"r"_s, u"rate"_s });
    // Every repeat reached the window too.
    EXPECT_GE(window.keys.count(u"Q"_s), 10);
}

// A shortcut the program typed into another application is no reason to swallow the user's next press of the same
// key in a window of the program's own.
TEST_F(X11LocalMonitor, AKeyTypedIntoAnotherApplicationLeavesTheUsersNextOneAlone)
{
    KeyLog window;
    window.setWindowTitle(u"tobrin-own-window"_s);
    window.resize(200, 100);
    window.show();
    KeyWatcher other(u"tobrin-xev-local-monitor"_s);
    ASSERT_TRUE(other.isReady()) << "xev did not open its window";
    ASSERT_TRUE(other.activate()) << "xev's window did not become active";
    world->bindControlB(FKey::f5);
    run(u"xdotool"_s, { u"key"_s, u"F5"_s });
    ASSERT_TRUE(eventually([&] { return other.count(u"release Control_L 0x4"_s) == 1; }))
        << other.events().join(u", "_s).toStdString();

    ASSERT_TRUE(activateOwnWindow(window));
    run(u"xdotool"_s, { u"key"_s, u"b"_s });
    EXPECT_TRUE(eventually([&] { return window.keys.contains(u"B"_s); })) << window.keys.join(u' ').toStdString();
}

} // namespace

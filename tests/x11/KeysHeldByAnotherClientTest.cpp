#include "Tobrin/model/FKey.h"
#include "X11World.h"
#include "XDesktop.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;
using namespace xdesktop;

namespace {

// Another client on the test display holding combinations of keys on the root window, as a window manager holds
// Alt+F4; it counts the presses its grabs bring it.
class OtherClient {
public:
    OtherClient()
        : m_connection(x11::X11Connection::open())
    {
        if (m_connection)
            m_connection->addListener([this](XEvent &event) {
                if (event.type == KeyPress)
                    ++m_presses[event.xkey.keycode];
            });
    }

    bool isReady() const { return m_connection != nullptr; }
    // True when the server gave it the grabs.
    bool grab(unsigned keycode, const QList<unsigned> &states)
    {
        for (unsigned state : states)
            XGrabKey(m_connection->display(), static_cast<int>(keycode), state, m_connection->root(), False,
                GrabModeAsync, GrabModeAsync);
        return m_connection->sync() == 0;
    }
    void ungrab(unsigned keycode, unsigned state)
    {
        XUngrabKey(m_connection->display(), static_cast<int>(keycode), state, m_connection->root());
        m_connection->sync();
    }
    int presses(unsigned keycode) const { return m_presses.value(keycode); }

private:
    std::unique_ptr<x11::X11Connection> m_connection;
    QHash<unsigned, int> m_presses;
};

// The program's core on the test display with another client that took some keys first and an outside program
// focused that logs the keys it receives.
class KeysHeldByAnotherClient : public x11test::WorldOnTestDisplay {
protected:
    void SetUp() override
    {
        WorldOnTestDisplay::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(other.isReady());
        watcher = std::make_unique<KeyWatcher>(u"tobrin-held-"_s + QString::number(++s_clients));
        ASSERT_TRUE(watcher->isReady()) << "xev did not open its window";
        ASSERT_TRUE(watcher->activate()) << "xev's window did not become active";
    }

    void TearDown() override
    {
        if (!world)
            return;
        unlockAll();
        settle(100);
        world.reset();
        watcher.reset();
    }

    unsigned keycodeOf(FKey key) const { return world->x->keyboard().keycodeForMac(virtualKeyCode(key)).value_or(0); }
    int shortcutRuns() const { return static_cast<int>(world->usage.useCount(KeyAction::keyboardShortcut)); }
    // The shortcut's b reached the focused window, with whatever state.
    int typedB() { return static_cast<int>(watcher->events().filter(QRegularExpression(u"^press [bB] "_s)).size()); }
    void unlockAll() const
    {
        XkbLockModifiers(world->x->connection().display(), XkbUseCoreKbd, LockMask | Mod2Mask, 0);
        world->x->connection().sync();
    }
    void showStudio(bool shown)
    {
        world->sys.applicationShell.setActive(shown);
        world->sys.studioWindow.setStudioWindowVisible(shown);
    }

    OtherClient other;
    static inline int s_clients = 0;
    std::unique_ptr<KeyWatcher> watcher;
};

// A combination another client took before the program grabbed the key is that client's: its press runs nothing
// here, whether or not the program listens to every key meanwhile (the studio window shown). Every other
// combination is the program's. A window manager holds its combination under every lock, as F4 is held here; one
// that holds it only with no lock on, as F9 is, leaves Alt+F9 to the program while Num Lock is on.
TEST_F(KeysHeldByAnotherClient, APressInACombinationAnotherClientHoldsRunsNothingHere)
{
    const unsigned f4 = keycodeOf(FKey::f4);
    const unsigned f9 = keycodeOf(FKey::f9);
    ASSERT_NE(f4, 0u);
    ASSERT_NE(f9, 0u);
    ASSERT_TRUE(other.grab(f4, x11::X11Keyboard::withEveryLockCombination(Mod1Mask, world->x->keyboard().lockMask())));
    ASSERT_TRUE(other.grab(f9, { Mod1Mask }));
    world->bindControlB(FKey::f4);
    world->bindControlB(FKey::f9);
    ASSERT_TRUE(world->x->inputSources().grabbedKeycodes().contains(f4));
    ASSERT_TRUE(world->x->inputSources().grabbedKeycodes().contains(f9));

    struct Case {
        const char *name;
        QString keys;
        QStringList locks;
        bool studioShown;
        bool program;
    };
    const Case cases[] = {
        { "Alt+F4", u"alt+F4"_s, {}, false, false },
        { "Alt+F4, studio shown", u"alt+F4"_s, {}, true, false },
        { "Alt+F4 with Num Lock, studio shown", u"alt+F4"_s, { u"Num_Lock"_s }, true, false },
        { "Alt+F4 with Caps Lock", u"alt+F4"_s, { u"Caps_Lock"_s }, false, false },
        { "F4", u"F4"_s, {}, false, true },
        { "F4 with Num Lock, studio shown", u"F4"_s, { u"Num_Lock"_s }, true, true },
        { "Shift+F4, studio shown", u"shift+F4"_s, {}, true, true },
        { "Control+F4, studio shown", u"ctrl+F4"_s, {}, true, true },
        { "Alt+F9, studio shown", u"alt+F9"_s, {}, true, false },
        { "Alt+F9 with Num Lock, studio shown", u"alt+F9"_s, { u"Num_Lock"_s }, true, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned key = c.keys.endsWith(u"F4") ? f4 : f9;
        showStudio(c.studioShown);
        // A combination another client holds gives the program no reason to listen to every key.
        EXPECT_EQ(world->x->inputSources().listensToRawEvents(), c.studioShown);
        for (const QString &lock : c.locks)
            run(u"xdotool"_s, { u"key"_s, lock });
        const int runs = shortcutRuns();
        const int typed = typedB();
        const int othersPresses = other.presses(key);
        run(u"xdotool"_s, { u"key"_s, c.keys });
        if (c.program) {
            EXPECT_TRUE(eventually([&] { return shortcutRuns() == runs + 1; }));
            EXPECT_TRUE(eventually([&] { return typedB() == typed + 1; }))
                << watcher->events().join(u", "_s).toStdString();
            EXPECT_EQ(other.presses(key), othersPresses);
        } else {
            EXPECT_TRUE(eventually([&] { return other.presses(key) == othersPresses + 1; }));
            settle(300);
            EXPECT_EQ(shortcutRuns(), runs) << "the program ran the binding of another client's combination";
            EXPECT_EQ(typedB(), typed) << watcher->events().join(u", "_s).toStdString();
        }
        unlockAll();
        waitForNextPress();
    }
    showStudio(false);
}

// A bound key another client holds in every combination never reaches the program: that is told once, however
// often the keys are grabbed again, and told again only after the key was the program's in between.
TEST_F(KeysHeldByAnotherClient, AKeyHeldInEveryCombinationIsToldOnce)
{
    const unsigned f6 = keycodeOf(FKey::f6);
    ASSERT_NE(f6, 0u);
    QList<KeyGrab> told;
    world->x->inputSources().setHeldKeyNotice([&](const KeyGrab &key) { told.append(key); });
    ASSERT_TRUE(other.grab(f6, { AnyModifier }));
    const QList<KeyGrab> f6Told = { KeyGrab { .keyCode = virtualKeyCode(FKey::f6) } };

    world->bindControlB(FKey::f6);
    EXPECT_EQ(told, f6Told);
    // Grabbed again with more keys bound, or after the program let go of every key, it is not told again.
    world->bindControlB(FKey::f7);
    world->profile.setInterceptionEnabled(false);
    world->profile.setInterceptionEnabled(true);
    EXPECT_EQ(told, f6Told);

    showStudio(true);
    const int runs = shortcutRuns();
    run(u"xdotool"_s, { u"key"_s, u"F6"_s });
    EXPECT_TRUE(eventually([&] { return other.presses(f6) == 1; }));
    settle(300);
    EXPECT_EQ(shortcutRuns(), runs);
    EXPECT_EQ(typedB(), 0);
    showStudio(false);

    // Once the other client lets go, the key is the program's at its next grab.
    other.ungrab(f6, AnyModifier);
    world->profile.setInterceptionEnabled(false);
    world->profile.setInterceptionEnabled(true);
    run(u"xdotool"_s, { u"key"_s, u"F6"_s });
    EXPECT_TRUE(eventually([&] { return shortcutRuns() == runs + 1; }));
    EXPECT_EQ(told, f6Told);

    // Taken from it again, it is told again.
    world->profile.setInterceptionEnabled(false);
    ASSERT_TRUE(other.grab(f6, { AnyModifier }));
    world->profile.setInterceptionEnabled(true);
    EXPECT_EQ(told, f6Told + f6Told);
}

} // namespace

#include "Tobrin/engine/SummonShortcut.h"
#include "Tobrin/engine/TextPaste.h"
#include "X11World.h"
#include "XDesktop.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <cstring>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;
using namespace xdesktop;

namespace {

CustomShortcut shortcut(std::uint16_t keyCode, bool command = false, bool shift = false)
{
    CustomShortcut s;
    s.keyCode = keyCode;
    s.command = command;
    s.shift = shift;
    return s;
}

constexpr std::uint16_t kB = 11;
constexpr std::uint16_t kX = 7;

// The program's core on the test display with an outside program focused that logs the keys it receives.
class X11EndToEnd : public x11test::WorldOnTestDisplay {
protected:
    void SetUp() override
    {
        WorldOnTestDisplay::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        watcher = std::make_unique<KeyWatcher>(u"tobrin-xev-"_s + QString::number(++s_clients));
        ASSERT_TRUE(watcher->isReady()) << "xev did not open its window";
        ASSERT_TRUE(watcher->activate()) << "xev's window did not become active";
    }

    void TearDown() override
    {
        if (!world)
            return;
        settle(100);
        world.reset();
        watcher.reset();
        // No key is left down or locked by the program or by the test.
        if (Display *dpy = XOpenDisplay(nullptr)) {
            char keys[32] = {};
            XQueryKeymap(dpy, keys);
            XkbStateRec state {};
            XkbGetState(dpy, XkbUseCoreKbd, &state);
            XCloseDisplay(dpy);
            for (int i = 0; i < 32; ++i)
                EXPECT_EQ(keys[i], 0) << "a key is still held down (keycodes " << i * 8 << " to " << i * 8 + 7 << ")";
            EXPECT_EQ(state.locked_mods, 0) << "a modifier is still locked";
        }
    }

    bool capsLockIsOn() const
    {
        XkbStateRec state {};
        XkbGetState(world->x->connection().display(), XkbUseCoreKbd, &state);
        return (state.locked_mods & LockMask) != 0;
    }
    void setCapsLock(bool on) const
    {
        XkbLockModifiers(world->x->connection().display(), XkbUseCoreKbd, LockMask, on ? LockMask : 0);
        world->x->connection().sync();
    }
    // Presses and lets go of the key the keymap names so, as a keyboard would, whatever symbol the layout gives it;
    // it is held down for the time given, while the program runs on.
    static bool tapPhysicalKey(const char *xkbName, int holdMs = 0)
    {
        Display *dpy = XOpenDisplay(nullptr);
        if (!dpy)
            return false;
        int keycode = 0;
        if (XkbDescPtr desc = XkbGetMap(dpy, 0, XkbUseCoreKbd)) {
            if (XkbGetNames(dpy, XkbKeyNamesMask, desc) == Success) {
                for (int k = desc->min_key_code; k <= desc->max_key_code && keycode == 0; ++k) {
                    if (std::strncmp(desc->names->keys[k].name, xkbName, XkbKeyNameLength) == 0)
                        keycode = k;
                }
            }
            XkbFreeKeyboard(desc, 0, True);
        }
        if (keycode != 0) {
            XTestFakeKeyEvent(dpy, static_cast<unsigned>(keycode), True, CurrentTime);
            if (holdMs > 0) {
                XSync(dpy, False);
                settle(holdMs);
            }
            XTestFakeKeyEvent(dpy, static_cast<unsigned>(keycode), False, CurrentTime);
            XSync(dpy, False);
        }
        XCloseDisplay(dpy);
        return keycode != 0;
    }
    // The keys the server holds down now, by keycode.
    QList<int> keysDown() const
    {
        char keys[32] = {};
        XQueryKeymap(world->x->connection().display(), keys);
        QList<int> down;
        for (int code = 0; code < 256; ++code) {
            if (keys[code / 8] & (1 << (code % 8)))
                down.append(code);
        }
        return down;
    }
    static void xdotool(const QStringList &arguments) { run(u"xdotool"_s, arguments); }
    // How often the shortcut action ran since the test bound its keys (binding counts one use).
    int shortcutRuns() const
    {
        return static_cast<int>(world->usage.useCount(KeyAction::keyboardShortcut)) - m_shortcutUsesAtStart;
    }
    void bind(FKey key, const ConfiguredAction &config)
    {
        world->bind(key, config);
        m_shortcutUsesAtStart = static_cast<int>(world->usage.useCount(KeyAction::keyboardShortcut));
    }
    int m_shortcutUsesAtStart = 0;

    static inline int s_clients = 0;
    std::unique_ptr<KeyWatcher> watcher;
};

TEST_F(X11EndToEnd, BoundKeyIsTakenAndItsShortcutArrives)
{
    bind(FKey::f5, ConfiguredAction({ .action = KeyAction::keyboardShortcut, .customShortcut = shortcut(kB, true) }));
    xdotool({ u"key"_s, u"F5"_s });

    // Command is Control here: b arrives with the Control state, between a Control press and release.
    ASSERT_TRUE(eventually([&] { return watcher->count(u"release Control_L 0x4"_s) == 1; }))
        << watcher->events().join(u", "_s).toStdString();
    settle(200);
    const QStringList events = watcher->events();
    const QStringList expected
        = { u"press Control_L 0x0"_s, u"press b 0x4"_s, u"release b 0x4"_s, u"release Control_L 0x4"_s };
    QStringList withoutF5 = events;
    withoutF5.removeIf([](const QString &e) { return e.startsWith(u"release F5"); });
    EXPECT_EQ(withoutF5, expected) << events.join(u", "_s).toStdString();
    EXPECT_EQ(watcher->count(u"press F5 0x0"_s), 0) << "the bound key reached the application";
    EXPECT_EQ(shortcutRuns(), 1);
    // The core learnt of the release, so the next press is a press of its own.
    EXPECT_TRUE(eventually([&] { return !world->tap.isPhysicallyPressed(FKey::f5); }));
    settle(static_cast<int>(EventTapManager::kHeldDuplicateWindow * 1000));
    xdotool({ u"key"_s, u"F5"_s });
    EXPECT_TRUE(eventually([&] { return shortcutRuns() == 2; })) << shortcutRuns();
    EXPECT_TRUE(eventually([&] { return watcher->count(u"press b 0x4"_s) == 2; }));
}

// A slow disk never holds up the keyboard: the key typed right after a bound press reaches the application while
// the save of the press's usage count is still being written.
TEST_F(X11EndToEnd, ASlowSaveNeverHoldsUpTheNextKey)
{
    bind(FKey::f5, ConfiguredAction({ .action = KeyAction::keyboardShortcut, .customShortcut = shortcut(kB, true) }));
    sim::SimDataFolder &folder = world->sys.dataFolder;
    const QString usageFile = ActionUsageTracker::usageFileName.toString();
    folder.setWritesInBackground(true);
    folder.setWriteDelay(std::chrono::milliseconds(2000));
    const int savedBefore = folder.writesFinished(usageFile);
    xdotool({ u"key"_s, u"F5"_s, u"x"_s });
    // x may come in the middle of the shortcut's own keys, as it would from a quick typist.
    ASSERT_TRUE(eventually([&] { return watcher->events().filter(u"press x "_s).size() == 1; }))
        << watcher->events().join(u", "_s).toStdString();
    EXPECT_EQ(folder.writesFinished(usageFile), savedBefore) << "the key waited for the save";
    EXPECT_TRUE(eventually([&] { return watcher->count(u"release Control_L 0x4"_s) == 1; }));
    folder.flushWrites();
    EXPECT_EQ(folder.writesFinished(usageFile), savedBefore + 1);
    EXPECT_EQ(shortcutRuns(), 1);
    folder.setWriteDelay(std::chrono::milliseconds(0));
}

TEST_F(X11EndToEnd, TheProgramsOwnKeysPassItsGrabs)
{
    // F5 types F6, which is bound itself: the typed F6 carries the own-event marker, passes the grab and reaches
    // the application, and F6's own action does not run.
    bind(FKey::f6, ConfiguredAction({ .action = KeyAction::keyboardShortcut, .customShortcut = shortcut(kB, true) }));
    bind(FKey::f5,
        ConfiguredAction(
            { .action = KeyAction::keyboardShortcut, .customShortcut = shortcut(virtualKeyCode(FKey::f6)) }));
    const auto f6 = world->x->keyboard().keycodeForMac(virtualKeyCode(FKey::f6));
    ASSERT_TRUE(f6 && world->x->inputSources().grabbedKeycodes().contains(*f6));
    xdotool({ u"key"_s, u"F5"_s });
    EXPECT_TRUE(eventually([&] { return watcher->count(u"release F6 0x0"_s) == 1; }))
        << watcher->events().join(u", "_s).toStdString();
    EXPECT_EQ(watcher->count(u"press F6 0x0"_s), 1);
    settle(200);
    EXPECT_EQ(watcher->count(u"press b 0x4"_s), 0) << "F6's own action ran";
}

TEST_F(X11EndToEnd, KeysTheCoreLetPassArriveUnchanged)
{
    bind(FKey::f5, ConfiguredAction({ .action = KeyAction::keyboardShortcut, .customShortcut = shortcut(kB, true) }));
    const auto f6 = world->x->keyboard().keycodeForMac(virtualKeyCode(FKey::f6));
    ASSERT_TRUE(f6);
    // A grab cannot hand a press on, so a key the core lets pass is never grabbed.
    EXPECT_FALSE(world->x->inputSources().grabbedKeycodes().contains(*f6));
    for (const QString &key : { u"F6"_s, u"shift+F6"_s }) {
        SCOPED_TRACE(key.toStdString());
        xdotool({ u"key"_s, key });
        const QString state = key.startsWith(u"shift") ? u"0x1"_s : u"0x0"_s;
        EXPECT_TRUE(eventually([&] { return watcher->count(u"press F6 "_s + state) == 1; }))
            << watcher->events().join(u", "_s).toStdString();
        // xdotool lets Shift go first, so the release carries no state.
        EXPECT_TRUE(eventually([&] { return watcher->events().filter(u"release F6"_s).size() == 1; }))
            << watcher->events().join(u", "_s).toStdString();
        watcher = std::make_unique<KeyWatcher>(u"tobrin-xev-"_s + QString::number(++s_clients));
        ASSERT_TRUE(watcher->isReady() && watcher->activate());
    }
    EXPECT_EQ(shortcutRuns(), 0);
}

TEST_F(X11EndToEnd, HeldBoundKeyRunsOnce)
{
    bind(FKey::f5, ConfiguredAction({ .action = KeyAction::keyboardShortcut, .customShortcut = shortcut(kB, true) }));
    xdotool({ u"keydown"_s, u"F5"_s });
    // Long enough for the server's autorepeat to send many presses.
    settle(1200);
    xdotool({ u"keyup"_s, u"F5"_s });
    settle(300);
    EXPECT_EQ(watcher->count(u"press b 0x4"_s), 1) << watcher->events().join(u", "_s).toStdString();
    EXPECT_EQ(watcher->count(u"press F5 0x0"_s), 0);
    EXPECT_EQ(shortcutRuns(), 1);
}

TEST_F(X11EndToEnd, KeySequenceArrivesInOrder)
{
    ConfiguredActionFields fields { .action = KeyAction::keyboardShortcut };
    fields.customShortcuts = { shortcut(kB, true), shortcut(kX, false, true) };
    fields.multiKeyMode = MultiKeyPlaybackMode::sequential;
    bind(FKey::f8, ConfiguredAction(fields));
    xdotool({ u"key"_s, u"F8"_s });
    ASSERT_TRUE(eventually([&] { return watcher->count(u"release Shift_L 0x1"_s) == 1; }))
        << watcher->events().join(u", "_s).toStdString();
    QStringList presses = watcher->events();
    presses.removeIf([](const QString &e) { return !e.startsWith(u"press"); });
    EXPECT_EQ(
        presses, QStringList({ u"press Control_L 0x0"_s, u"press b 0x4"_s, u"press Shift_L 0x0"_s, u"press X 0x1"_s }));
}

TEST_F(X11EndToEnd, ModifiersTheUserHoldsAreLiftedForTheStrokeAndPutBack)
{
    bind(FKey::f5, ConfiguredAction({ .action = KeyAction::keyboardShortcut, .customShortcut = shortcut(kB, true) }));
    xdotool({ u"keydown"_s, u"shift"_s });
    xdotool({ u"key"_s, u"F5"_s });
    ASSERT_TRUE(eventually([&] { return watcher->events().contains(u"release Control_L 0x5"_s); }))
        << watcher->events().join(u", "_s).toStdString();
    settle(200);
    // Shift is let go for the press of Control-B and pressed again right after it: b arrives with Control alone.
    EXPECT_TRUE(watcher->events().contains(u"press b 0x4"_s)) << watcher->events().join(u", "_s).toStdString();
    EXPECT_TRUE(watcher->events().contains(u"press Shift_L 0x4"_s)) << watcher->events().join(u", "_s).toStdString();
    char keys[32] = {};
    Display *dpy = world->x->connection().display();
    XQueryKeymap(dpy, keys);
    const KeyCode shift = XKeysymToKeycode(dpy, XK_Shift_L);
    EXPECT_TRUE(keys[shift / 8] & (1 << (shift % 8))) << "Shift was not put back";
    xdotool({ u"keyup"_s, u"shift"_s });
}

TEST_F(X11EndToEnd, TextSnippetArrivesInATerminalAndTheClipboardIsPutBack)
{
    QTemporaryDir dir;
    const QString typed = dir.filePath(u"typed"_s);
    // A stock xterm pastes no clipboard from the keyboard: the text goes on the primary selection too and
    // Shift+Insert pastes it. Control+V would reach cat as the character ^V; cat writes what arrives to the file.
    const QString name = u"tobrin-xterm"_s;
    Client terminal(u"xterm"_s,
        { u"-title"_s, name, u"-e"_s, u"sh"_s, u"-c"_s, u"stty raw -echo; exec cat > \"$0\""_s, typed }, name);
    ASSERT_TRUE(terminal.isReady());
    ASSERT_TRUE(terminal.activate());
    ASSERT_TRUE(world->pasteboard.setPlainText(u"before"_s));

    bind(FKey::f7, ConfiguredAction({ .action = KeyAction::textSnippet, .textSnippet = u"Hello from Tobrin"_s }));
    xdotool({ u"key"_s, u"F7"_s });
    auto contents = [&] {
        QFile file(typed);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    EXPECT_TRUE(eventually([&] { return contents() == u"Hello from Tobrin"; })) << contents().toStdString();
    EXPECT_TRUE(eventually(
        [&] {
            return run(u"xclip"_s, { u"-o"_s, u"-selection"_s, u"clipboard"_s }) == u"before";
        },
        static_cast<int>(PasteTakenWait::kGrace * 1000) + 2000));
}

TEST_F(X11EndToEnd, MediaKeyOfABoundKeyIsTakenAsThatKey)
{
    // The volume-up key is F12's media key: bound, it runs F12's shortcut and never reaches the application.
    bind(FKey::f12, ConfiguredAction({ .action = KeyAction::keyboardShortcut, .customShortcut = shortcut(kB, true) }));
    xdotool({ u"key"_s, u"XF86AudioRaiseVolume"_s });
    ASSERT_TRUE(eventually([&] { return watcher->count(u"press b 0x4"_s) == 1; }))
        << watcher->events().join(u", "_s).toStdString();
    EXPECT_EQ(watcher->count(u"press XF86AudioRaiseVolume 0x0"_s), 0);
}

TEST_F(X11EndToEnd, VolumeActionSendsTheMediaKey)
{
    bind(FKey::f9, ConfiguredAction(KeyAction::volumeUp));
    xdotool({ u"key"_s, u"F9"_s });
    EXPECT_TRUE(eventually([&] { return watcher->count(u"press XF86AudioRaiseVolume 0x0"_s) == 1; }))
        << watcher->events().join(u", "_s).toStdString();
    EXPECT_TRUE(eventually([&] { return watcher->count(u"release XF86AudioRaiseVolume 0x0"_s) == 1; }));
}

TEST_F(X11EndToEnd, OwnMediaKeysPassTheGrabsOfTheKeysTheyBelongTo)
{
    // Volume down is F11's media key and volume up F12's: each action sends its key once and never runs the other.
    bind(FKey::f11, ConfiguredAction(KeyAction::volumeUp));
    bind(FKey::f12, ConfiguredAction(KeyAction::volumeDown));
    xdotool({ u"key"_s, u"F12"_s });
    EXPECT_TRUE(eventually([&] { return watcher->count(u"release XF86AudioLowerVolume 0x0"_s) == 1; }))
        << watcher->events().join(u", "_s).toStdString();
    waitForNextPress();
    xdotool({ u"key"_s, u"F11"_s });
    EXPECT_TRUE(eventually([&] { return watcher->count(u"release XF86AudioRaiseVolume 0x0"_s) == 1; }))
        << watcher->events().join(u", "_s).toStdString();
    settle(300);
    EXPECT_EQ(watcher->count(u"press XF86AudioLowerVolume 0x0"_s), 1) << watcher->events().join(u", "_s).toStdString();
    EXPECT_EQ(watcher->count(u"press XF86AudioRaiseVolume 0x0"_s), 1) << watcher->events().join(u", "_s).toStdString();
}

TEST_F(X11EndToEnd, BoundCapsLockLeavesTheLockAsItWas)
{
    struct Case {
        const char *name;
        bool bound;
        bool onBefore;
        std::vector<bool> afterEachPress;
    };
    const Case cases[] = {
        { "unbound: the lock toggles", false, false, { true, false, true } },
        { "bound, off", true, false, { false, false, false } },
        { "bound, on", true, true, { true, true, true } },
        { "binding gone: the lock toggles again", false, true, { false, true } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bound)
            bind(FKey::capsLock,
                ConfiguredAction({ .action = KeyAction::keyboardShortcut, .customShortcut = shortcut(kB, true) }));
        else
            world->profile.resetToDefault(FKey::capsLock);
        setCapsLock(c.onBefore);
        for (std::size_t i = 0; i < c.afterEachPress.size(); ++i) {
            SCOPED_TRACE(i);
            const int runsBefore = shortcutRuns();
            xdotool({ u"key"_s, u"Caps_Lock"_s });
            if (c.bound) {
                EXPECT_TRUE(eventually([&] { return shortcutRuns() > runsBefore; }));
            }
            settle(200);
            EXPECT_EQ(capsLockIsOn(), c.afterEachPress[i]);
            waitForNextPress();
        }
        if (c.bound) {
            EXPECT_GE(shortcutRuns(), 1);
        }
        setCapsLock(false);
    }
}

TEST_F(X11EndToEnd, NoKeyIsLeftHeldAfterTheProgramTypes)
{
    bind(FKey::rightCommand,
        ConfiguredAction({ .action = KeyAction::keyboardShortcut, .customShortcut = shortcut(kB, true) }));
    bind(FKey::f5,
        ConfiguredAction({ .action = KeyAction::keyboardShortcut, .customShortcut = shortcut(kX, false, true) }));
    struct Case {
        const char *name;
        QStringList keys;
    };
    const Case cases[] = {
        { "the bound right Command", { u"key"_s, u"Super_R"_s } },
        { "Shift held over a bound key that types Shift-X",
            { u"keydown"_s, u"shift"_s, u"key"_s, u"F5"_s, u"keyup"_s, u"shift"_s } },
        { "Shift let go while the program types",
            { u"keydown"_s, u"shift"_s, u"key"_s, u"F5"_s, u"sleep"_s, u"0.01"_s, u"keyup"_s, u"shift"_s } },
        { "Control held over the bound right Command",
            { u"keydown"_s, u"ctrl"_s, u"key"_s, u"Super_R"_s, u"keyup"_s, u"ctrl"_s } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (int round = 0; round < 3; ++round) {
            xdotool(c.keys);
            settle(300);
            EXPECT_EQ(keysDown(), QList<int>()) << "round " << round;
            waitForNextPress();
        }
    }
    EXPECT_GE(watcher->count(u"press X 0x1"_s), 1) << watcher->events().join(u", "_s).toStdString();
}

TEST_F(X11EndToEnd, NoKeyIsLeftHeldAfterRandomBursts)
{
    bind(FKey::rightCommand,
        ConfiguredAction({ .action = KeyAction::keyboardShortcut, .customShortcut = shortcut(kB, true) }));
    bind(FKey::f5,
        ConfiguredAction({ .action = KeyAction::keyboardShortcut, .customShortcut = shortcut(kX, false, true) }));
    const QStringList keys = { u"shift"_s, u"ctrl"_s, u"alt"_s, u"Super_R"_s, u"F5"_s, u"F6"_s, u"x"_s };
    QRandomGenerator random(16);
    for (int burst = 0; burst < 20; ++burst) {
        SCOPED_TRACE(burst);
        QStringList script;
        QStringList held;
        for (int i = 0; i < 50; ++i) {
            const QString &key = keys[random.bounded(keys.size())];
            const bool down = !held.contains(key);
            script << (down ? u"keydown"_s : u"keyup"_s) << key;
            if (down)
                held.append(key);
            else
                held.removeAll(key);
            if (random.bounded(4) == 0)
                script << u"sleep"_s << u"0.0"_s + QString::number(random.bounded(1, 4));
        }
        for (const QString &key : std::as_const(held))
            script << u"keyup"_s << key;
        run(u"xdotool"_s, script, 30000);
        settle(400);
        EXPECT_EQ(keysDown(), QList<int>());
    }
}

// On the server's keymap as it starts (evdev, pc105, us: FK13 is keycode 191 with the symbol XF86Tools, which
// keycode 179 has too), F13 and a bound Caps Lock each type Shift-B as "B", each key held as a person holds it:
// the Lock never shows in what the action types (while Caps Lock is down the server adds Lock to every key) and
// is off afterwards.
TEST_F(X11EndToEnd, F13AndABoundCapsLockTypeShiftBOnTheDefaultKeymap)
{
    bind(FKey::f13,
        ConfiguredAction({ .action = KeyAction::keyboardShortcut, .customShortcut = shortcut(kB, false, true) }));
    bind(FKey::capsLock,
        ConfiguredAction({ .action = KeyAction::keyboardShortcut, .customShortcut = shortcut(kB, false, true) }));
    int typed = 0;
    for (const char *name : { "FK13", "CAPS", "FK13", "CAPS" }) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(tapPhysicalKey(name, 80));
        ++typed;
        EXPECT_TRUE(eventually([&] { return watcher->count(u"press B 0x1"_s) == typed; }))
            << watcher->events().join(u", "_s).toStdString();
        settle(100);
        EXPECT_FALSE(capsLockIsOn());
        waitForNextPress();
    }
    EXPECT_EQ(watcher->count(u"press b 0x3"_s), 0) << watcher->events().join(u", "_s).toStdString();
    EXPECT_EQ(watcher->count(u"press Caps_Lock 0x0"_s) + watcher->count(u"press XF86Tools 0x0"_s), 0);
}

TEST_F(X11EndToEnd, KeysAreTakenWhereTheyAreOnTheKeyboardInEveryLayout)
{
    bind(FKey::rightOption,
        ConfiguredAction({ .action = KeyAction::keyboardShortcut, .customShortcut = shortcut(kB, true) }));
    bind(FKey::f13, ConfiguredAction({ .action = KeyAction::keyboardShortcut, .customShortcut = shortcut(kB, true) }));
    auto &keyboard = world->x->keyboard();
    const unsigned f5 = keyboard.keycodeForMac(virtualKeyCode(FKey::f5)).value_or(0);
    int presses = 0;
    // The German layout puts the third-level shift on the right Alt key and other symbols on the function row.
    for (const QString &layout : { u"us"_s, u"de"_s, u"us"_s }) {
        SCOPED_TRACE(layout.toStdString());
        run(u"setxkbmap"_s, { u"-layout"_s, layout });
        // The new keymap reaches the program as a notification; the grabs follow it.
        settle(300);
        for (const char *name : { "RALT", "FK13" }) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(tapPhysicalKey(name));
            ++presses;
            EXPECT_TRUE(eventually([&] { return watcher->count(u"press b 0x4"_s) == presses; }))
                << watcher->events().join(u", "_s).toStdString();
            waitForNextPress();
        }
        EXPECT_EQ(keyboard.keycodeForMac(virtualKeyCode(FKey::f5)), f5);
    }
    settle(300);
    EXPECT_EQ(watcher->count(u"press b 0x4"_s), presses) << watcher->events().join(u", "_s).toStdString();
    EXPECT_EQ(watcher->count(u"press Alt_R 0x0"_s) + watcher->count(u"press ISO_Level3_Shift 0x0"_s), 0);
}

// A bound modifier key is itself held while its shortcut plays: an XTest keyboard's key (as here) is let go for the
// stroke's press, so the stroke never carries it; nor does it carry a modifier held with the bound key.
TEST_F(X11EndToEnd, StrokesOfBoundPressesCarryOnlyTheirOwnModifiers)
{
    bind(FKey::rightOption,
        ConfiguredAction({ .action = KeyAction::keyboardShortcut, .customShortcut = shortcut(kB, true) }));
    bind(FKey::f13, ConfiguredAction({ .action = KeyAction::keyboardShortcut, .customShortcut = shortcut(kB, true) }));
    struct Case {
        const char *key;
        int holdMs;
        bool withShift;
    };
    int presses = 0;
    for (const Case c : { Case { "RALT", 80, false }, Case { "FK13", 0, false }, Case { "FK13", 80, true },
             Case { "RALT", 80, true }, Case { "FK13", 0, false } }) {
        SCOPED_TRACE(std::string(c.key) + (c.withShift ? " with Shift held" : ""));
        if (c.withShift)
            xdotool({ u"keydown"_s, u"shift"_s });
        ASSERT_TRUE(tapPhysicalKey(c.key, c.holdMs));
        ++presses;
        EXPECT_TRUE(eventually([&] { return watcher->count(u"press b 0x4"_s) == presses; }))
            << watcher->events().join(u", "_s).toStdString();
        if (c.withShift)
            xdotool({ u"keyup"_s, u"shift"_s });
        waitForNextPress();
    }
    settle(200);
    // A key let go for the stroke comes back right after b's press, so b's release may carry it.
    QStringList strokes = watcher->events();
    strokes.removeIf([](const QString &e) { return !e.startsWith(u"press b ") && !e.startsWith(u"press B "); });
    EXPECT_EQ(strokes.join(u", "_s).toStdString(), QStringList(presses, u"press b 0x4"_s).join(u", "_s).toStdString())
        << watcher->events().join(u", "_s).toStdString();
}

// The summon shortcut holds one grab of K per combination of the keymap's locks and no other: another program may
// take K with any other modifiers. With Num Lock, Caps Lock or both on, Control+Alt+K still opens the studio window.
TEST_F(X11EndToEnd, SummonShortcutIsTakenUnderEveryLockWithFourGrabs)
{
    const unsigned k = world->x->keyboard().keycodeForMac(SummonShortcut::keyCode).value_or(0);
    ASSERT_NE(k, 0u);
    const std::unique_ptr<x11::X11Connection> other = x11::X11Connection::open();
    ASSERT_TRUE(other);
    QList<unsigned> refused;
    for (unsigned state = 0; state < 256; ++state) {
        XGrabKey(other->display(), static_cast<int>(k), state, other->root(), False, GrabModeAsync, GrabModeAsync);
        if (other->sync() > 0)
            refused.append(state);
        else
            XUngrabKey(other->display(), static_cast<int>(k), state, other->root());
    }
    other->sync();
    constexpr unsigned controlAlt = ControlMask | Mod1Mask;
    EXPECT_EQ(refused,
        QList<unsigned>(
            { controlAlt, controlAlt | LockMask, controlAlt | Mod2Mask, controlAlt | LockMask | Mod2Mask }));

    const auto opens = [&] { return world->sys.trace.ofKind(u"studio"_s).size(); };
    struct Case {
        const char *name;
        QStringList locks;
    };
    const Case cases[] = { { "Num Lock", { u"Num_Lock"_s } }, { "Caps Lock", { u"Caps_Lock"_s } },
        { "both", { u"Num_Lock"_s, u"Caps_Lock"_s } } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &lock : c.locks)
            xdotool({ u"key"_s, lock });
        const qsizetype before = opens();
        xdotool({ u"key"_s, u"ctrl+alt+k"_s });
        EXPECT_TRUE(eventually([&] { return opens() == before + 1; }));
        world->sys.studioWindow.setStudioWindowVisible(false);
        XkbLockModifiers(world->x->connection().display(), XkbUseCoreKbd, LockMask | Mod2Mask, 0);
        world->x->connection().sync();
        waitForNextPress();
    }
    // K never reached the focused window.
    QStringList pressesOfK = watcher->events();
    pressesOfK.removeIf([](const QString &e) { return !e.startsWith(u"press k ") && !e.startsWith(u"press K "); });
    EXPECT_EQ(pressesOfK, QStringList {}) << watcher->events().join(u", "_s).toStdString();
}

// The drawn keyboard mirrors the real keys while the studio window is shown, and only then; nothing is grabbed for it.
TEST_F(X11EndToEnd, RealPressesLightTheStudioKeyboardWhileItIsShown)
{
    const auto lit = [&](const QString &keyId) {
        int n = 0;
        for (const sim::TraceEntry &e : world->sys.trace.ofKind(u"tactile"_s))
            n += e.fields.value(u"keyId"_s).toString() == keyId && e.fields.value(u"action"_s) == u"press"_s;
        return n;
    };
    world->sys.applicationShell.setActive(true);
    world->sys.studioWindow.setStudioWindowVisible(true);
    EXPECT_TRUE(world->x->inputSources().listensToRawEvents());
    // The summon shortcut is all that is grabbed.
    EXPECT_EQ(world->x->inputSources().grabbedKeycodes(),
        QList<unsigned> { world->x->keyboard().keycodeForMac(SummonShortcut::keyCode).value_or(0) });
    for (const QString &key : { u"j"_s, u"F8"_s }) {
        SCOPED_TRACE(key.toStdString());
        xdotool({ u"key"_s, key });
        const QString id = key == u"j" ? u"J"_s : u"F8"_s;
        EXPECT_TRUE(eventually([&] { return lit(id) == 1; }));
        // The key still reaches the focused window.
        EXPECT_TRUE(eventually([&] { return watcher->count(u"press "_s + key + u" 0x0"_s) == 1; }))
            << watcher->events().join(u", "_s).toStdString();
    }
    world->sys.studioWindow.setStudioWindowVisible(false);
    EXPECT_FALSE(world->x->inputSources().listensToRawEvents());
    xdotool({ u"key"_s, u"j"_s });
    EXPECT_TRUE(eventually([&] { return watcher->count(u"press j 0x0"_s) == 2; }));
    settle(100);
    EXPECT_EQ(lit(u"J"_s), 1);
}

// Ten bound keys tapped 20 ms apart with the studio window shown: every shortcut the program plays arrives whole,
// Control, b, b's release and Control's release, with nothing of another's inside. TOBRIN_SHORTCUT_TAPS sets
// the number of taps (500 unless set).
TEST_F(X11EndToEnd, ShortcutsOfFastTapsArriveWhole)
{
    const int taps = qEnvironmentVariableIntValue("TOBRIN_SHORTCUT_TAPS") > 0
        ? qEnvironmentVariableIntValue("TOBRIN_SHORTCUT_TAPS")
        : 500;
    const QList<FKey> keys
        = { FKey::f1, FKey::f2, FKey::f3, FKey::f4, FKey::f5, FKey::f6, FKey::f7, FKey::f8, FKey::f9, FKey::f10 };
    for (FKey key : keys)
        world->bind(
            key, ConfiguredAction({ .action = KeyAction::keyboardShortcut, .customShortcut = shortcut(kB, true) }));
    m_shortcutUsesAtStart = static_cast<int>(world->usage.useCount(KeyAction::keyboardShortcut));
    world->sys.applicationShell.setActive(true);
    world->sys.studioWindow.setStudioWindowVisible(true);

    // One xdotool per 100 taps: ten rounds over the ten keys, 20 ms from one tap to the next.
    for (int done = 0; done < taps; done += 100) {
        QStringList script;
        for (int i = done; i < std::min(taps, done + 100); ++i)
            script << u"key"_s << u"F"_s + QString::number(i % 10 + 1) << u"sleep"_s << u"0.02"_s;
        QProcess tapper;
        tapper.start(u"xdotool"_s, script);
        ASSERT_TRUE(tapper.waitForStarted());
        ASSERT_TRUE(eventually([&] { return tapper.state() == QProcess::NotRunning; }, 60000));
    }
    // Every run's shortcut has arrived once the watcher saw as many Control releases.
    const auto controlReleases = [&] { return watcher->events().filter(u"release Control_L"_s).size(); };
    EXPECT_TRUE(eventually([&] { return controlReleases() >= shortcutRuns(); }, 20000));
    settle(500);
    // The releases of the bound keys reach the window (the grabs take only the presses); they are the user's keys.
    QStringList events = watcher->events();
    events.removeIf([](const QString &e) { return e.startsWith(u"release F"); });
    // A whole unit: Control, b, b's release, Control's release. Should the program be held up longer than the
    // server's repeat delay while b is down, the server repeats b (a release and a press) inside the unit; that is
    // still this shortcut's key and nothing of another's.
    int whole = 0;
    int repeated = 0;
    QStringList broken;
    for (qsizetype i = 0; i < events.size(); ++i) {
        if (events[i] != u"press Control_L 0x0")
            continue;
        qsizetype at = i + 1;
        bool ok = at < events.size() && events[at++] == u"press b 0x4";
        bool repeats = false;
        while (ok && at + 1 < events.size() && events[at] == u"release b 0x4" && events[at + 1] == u"press b 0x4") {
            at += 2;
            repeats = true;
        }
        ok = ok && at + 1 < events.size() && events[at] == u"release b 0x4"
            && events[at + 1] == u"release Control_L 0x4";
        whole += ok;
        repeated += ok && repeats;
        if (!ok && broken.size() < 5)
            broken << events.mid(i, 6).join(u", "_s);
    }
    EXPECT_EQ(events.filter(u"press Control_L"_s).size(), whole) << broken.join(u" | "_s).toStdString();
    EXPECT_EQ(whole, shortcutRuns()) << broken.join(u" | "_s).toStdString();
    EXPECT_EQ(events.filter(u"release Control_L"_s).size(), whole);
    // Presses closer than the core's 0.18 s to the same key's last are one press; on a busy machine a few merge.
    EXPECT_GE(shortcutRuns(), taps * 9 / 10);
    std::printf("%d taps, %d shortcuts run, %d arrived whole (%d with b repeated by the server)\n", taps,
        shortcutRuns(), whole, repeated);
}

TEST_F(X11EndToEnd, RightClickArrivesWhereThePointerIs)
{
    // On the scaled display the toolkit counts two pixels as one unit.
    if (const QByteArray dpi = qgetenv("TOBRIN_X11_TEST_DPI"); !dpi.isEmpty()) {
        EXPECT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), dpi.toDouble() / 96);
    }
    KeyWatcher clicks(u"tobrin-xev-clicks"_s, true);
    ASSERT_TRUE(clicks.isReady() && clicks.activate());
    run(u"xdotool"_s, { u"mousemove"_s, u"--window"_s, clicks.windowId(), u"40"_s, u"30"_s });
    bind(FKey::f10, ConfiguredAction(KeyAction::advancedClick));
    xdotool({ u"key"_s, u"F10"_s });
    EXPECT_TRUE(eventually([&] { return clicks.count(u"button release 3"_s) == 1; }))
        << clicks.events().join(u", "_s).toStdString();
    EXPECT_EQ(clicks.count(u"button press 3"_s), 1);
    EXPECT_EQ(clicks.count(u"button press 1"_s), 0);
}

} // namespace

#include "Tobrin/platform/x11/X11Keyboard.h"

#include "Tobrin/model/FKey.h"
#include "XDesktop.h"

#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <cstdio>
#include <cstring>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;
using tobrin::x11::X11Keyboard;

namespace {

TEST(X11KeyTable, EachCodeAndKeyNameHasOneRow)
{
    QSet<std::uint16_t> codes;
    QSet<QByteArray> names;
    for (const x11::KeyRow &row : X11Keyboard::keyRows()) {
        SCOPED_TRACE(row.macKeyCode);
        EXPECT_FALSE(codes.contains(row.macKeyCode));
        EXPECT_FALSE(names.contains(row.xkbName));
        // XKB key names have at most four characters.
        EXPECT_LE(qstrlen(row.xkbName), 4u);
        codes.insert(row.macKeyCode);
        names.insert(row.xkbName);
    }
}

TEST(X11KeyTable, EveryKeyButFnHasAKeyAndItsOwnUsageOnTheRawRoad)
{
    for (FKey key : allCases<FKey>()) {
        SCOPED_TRACE(rawValue(key).toStdString());
        const auto name = X11Keyboard::xkbNameForMacKeyCode(virtualKeyCode(key));
        // The Fn key never leaves the keyboard on a PC.
        if (key == FKey::fnGlobe) {
            EXPECT_FALSE(name);
            continue;
        }
        ASSERT_TRUE(name);
        for (const x11::KeyRow &row : X11Keyboard::keyRows()) {
            if (row.macKeyCode == virtualKeyCode(key)) {
                EXPECT_EQ(fkeyFromHidUsage(row.hidUsage), key);
            }
        }
    }
}

TEST(X11KeyTable, MediaKeysNameTheKeysOfTheirFunctions)
{
    struct Case {
        int keyType;
        std::optional<FKey> key;
    };
    const Case cases[] = { { 0, FKey::f12 }, { 1, FKey::f11 }, { 2, FKey::f2 }, { 3, FKey::f1 }, { 7, FKey::f10 },
        { 16, FKey::f8 }, { 17, FKey::f9 }, { 18, FKey::f7 }, { 21, FKey::f6 }, { 22, FKey::f5 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keyType);
        const auto keysym = X11Keyboard::keysymForMediaKeyType(c.keyType);
        ASSERT_TRUE(keysym);
        const auto reported = X11Keyboard::mediaKeyTypeForKeysym(*keysym);
        ASSERT_TRUE(reported);
        EXPECT_EQ(fkeyFromSystemKeyType(*reported), c.key);
        // The raw road reports the consumer usage that names the same key.
        for (const x11::MediaKeyRow &row : X11Keyboard::mediaKeyRows()) {
            if (row.keyType == c.keyType && row.consumerUsage != 0) {
                EXPECT_EQ(fkeyFromPageUsage(12, row.consumerUsage), c.key);
            }
        }
    }
    // The core's next and previous keys (19, 20) go out as the same keys as 17 and 18.
    EXPECT_EQ(X11Keyboard::keysymForMediaKeyType(19), X11Keyboard::keysymForMediaKeyType(17));
    EXPECT_EQ(X11Keyboard::keysymForMediaKeyType(20), X11Keyboard::keysymForMediaKeyType(18));
}

// A key taken with modifiers is grabbed in exactly their state with each combination of the locks the keymap has:
// Caps Lock when a key sets Lock, Num Lock on whichever modifier holds it; at most four grabs, never one per
// combination of the other modifiers.
TEST(X11KeyGrabStates, OnePerCombinationOfTheKeymapsLocks)
{
    using Rows = X11Keyboard::ModifierKeysyms;
    const Rows standard
        = { { { XK_Shift_L, XK_Shift_R }, { XK_Caps_Lock }, { XK_Control_L, XK_Control_R }, { XK_Alt_L, XK_Meta_L },
            { XK_Num_Lock }, {}, { XK_Super_L, XK_Super_R, XK_Hyper_L }, { XK_ISO_Level3_Shift, XK_Mode_switch } } };
    Rows noCapsLock = standard;
    noCapsLock[1] = {};
    Rows numLockOnMod3 = standard;
    numLockOnMod3[4] = {};
    numLockOnMod3[5] = { XK_Num_Lock };
    Rows noLocks = noCapsLock;
    noLocks[4] = {};
    Rows shiftLock = standard;
    shiftLock[1] = { XK_Shift_Lock };
    constexpr unsigned controlAlt = ControlMask | Mod1Mask;
    struct Case {
        const char *name;
        Rows keymap;
        unsigned required;
        QList<unsigned> states;
    };
    const Case cases[] = {
        { "standard", standard, controlAlt,
            { controlAlt, controlAlt | LockMask, controlAlt | Mod2Mask, controlAlt | LockMask | Mod2Mask } },
        { "Caps Lock made another key", noCapsLock, controlAlt, { controlAlt, controlAlt | Mod2Mask } },
        { "Num Lock on Mod3", numLockOnMod3, controlAlt,
            { controlAlt, controlAlt | LockMask, controlAlt | Mod3Mask, controlAlt | LockMask | Mod3Mask } },
        { "no lock keys", noLocks, controlAlt, { controlAlt } },
        { "Shift Lock", shiftLock, controlAlt,
            { controlAlt, controlAlt | LockMask, controlAlt | Mod2Mask, controlAlt | LockMask | Mod2Mask } },
        // A lock the key requires is no extra combination.
        { "Num Lock required", standard, ControlMask | Mod2Mask,
            { ControlMask | Mod2Mask, ControlMask | Mod2Mask | LockMask } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(X11Keyboard::withEveryLockCombination(c.required, X11Keyboard::lockMaskOf(c.keymap)), c.states);
    }
}

// The server announces a new keyboard whenever keys come from another device than the last ones, as when the
// program types through XTest right after the user's press: with the same keymap on both, no key moved, the grabs
// stay as they are, and the announcements cost no request. A new layout moves keys and modifiers, and the listener
// hears of it; so does each switch between keyboards once one of them has a layout of its own.
TEST(X11KeyboardOnTestDisplay, TellsItsListenerOnlyWhenKeysMoved)
{
    if (!xdesktop::hasTestDisplay()) {
        std::puts(qPrintable(xdesktop::skipReason()));
        GTEST_SKIP() << qPrintable(xdesktop::skipReason());
    }
    const std::unique_ptr<x11::X11Connection> connection = x11::X11Connection::open();
    ASSERT_TRUE(connection);
    X11Keyboard keyboard(*connection);
    int opcode = 0, eventBase = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    ASSERT_TRUE(XkbQueryExtension(connection->display(), &opcode, &eventBase, &error, &major, &minor));
    int newKeyboards = 0;
    const int listener = connection->addListener([&](XEvent &event) {
        if (event.type == eventBase && reinterpret_cast<const XkbEvent &>(event).any.xkb_type == XkbNewKeyboardNotify)
            ++newKeyboards;
    });
    int changes = 0;
    keyboard.setChangeListener([&] { ++changes; });

    // Shift tapped on the server's keyboard and on XTest's by turns, within a moment, as a bound press does.
    const unsigned long requestsBefore = XNextRequest(connection->display());
    ASSERT_TRUE(xdesktop::tapOnBothKeyboardsByTurns("Shift_L", 2)) << "the server has no keyboard of its own";
    EXPECT_TRUE(xdesktop::eventually([&] { return newKeyboards >= 3; })) << newKeyboards;
    xdesktop::settle(500);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(XNextRequest(connection->display()) - requestsBefore, 0u) << newKeyboards << " announcements";

    // The German layout puts the third-level shift on the right Alt key.
    xdesktop::run(u"setxkbmap"_s, { u"-layout"_s, u"de"_s });
    EXPECT_TRUE(xdesktop::eventually([&] { return changes >= 1; }));
    const int moved = changes;
    xdesktop::run(u"setxkbmap"_s, { u"-layout"_s, u"us"_s });
    EXPECT_TRUE(xdesktop::eventually([&] { return changes > moved; }));

    // The server's keyboard alone is given the German keymap: keys from it bring that keymap, and keys move.
    const std::optional<int> serverKeyboard = xdesktop::serverKeyboardId();
    ASSERT_TRUE(serverKeyboard);
    QTemporaryDir folder;
    const QString keymap = folder.filePath(u"keymap.xkb"_s);
    const auto load = [&](const QString &layout) {
        xdesktop::run(u"sh"_s,
            { u"-c"_s,
                u"setxkbmap -layout %1 -print | xkbcomp -w 0 -xkb - %2 && xkbcomp -w 0 -i %3 %2 \"$DISPLAY\""_s.arg(
                    layout, keymap, QString::number(*serverKeyboard)) });
        xdesktop::settle(300);
    };
    load(u"de"_s);
    const int alone = changes;
    ASSERT_TRUE(xdesktop::tapOnServerKeyboard("Shift_L"));
    const bool heard = xdesktop::eventually([&] { return changes > alone; });
    // Every keyboard the same again, as it was.
    xdesktop::run(u"setxkbmap"_s, { u"-layout"_s, u"us"_s });
    ASSERT_TRUE(xdesktop::tapOnServerKeyboard("Shift_L"));
    xdesktop::settle(500);
    EXPECT_TRUE(heard) << "a switch to a keyboard of another layout went unheard";
    connection->removeListener(listener);
}

} // namespace

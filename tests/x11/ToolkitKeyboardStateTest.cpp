#include "X11World.h"
#include "XDesktop.h"

#include <QLineEdit>
#include <QWindow>

#include <gtest/gtest.h>

#include <X11/extensions/XKB.h>
#include <xcb/xcb.h>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;
using namespace xdesktop;

namespace {

// The XKB events that reach the toolkit's own connection.
ToolkitEventCount xkbEvents()
{
    return ToolkitEventCount("XKEYBOARD", [](const xcb_generic_event_t &event, const xcb_query_extension_reply_t &xkb) {
        return (event.response_type & 0x7f) == xkb.first_event;
    });
}

// A text field of the program's own, in a window of its own.
struct OwnField {
    OwnField()
    {
        field.setWindowTitle(u"tobrin-own-field"_s);
        field.resize(200, 40);
        field.show();
    }
    bool activate() { return activateOwnWindow(field); }

    QLineEdit field;
};

using X11ToolkitKeyboardState = x11test::WorldOnTestDisplay;

// While no window of the program's has the keyboard, a bound key pressed on the user's keyboard costs the toolkit's
// connection nothing: neither the modifiers the program types nor the switch to the XTest keyboard it types on. The
// shortcut arrives whole all the same.
TEST_F(X11ToolkitKeyboardState, ABoundKeyTypedElsewhereWakesNoneOfTheToolkitsKeyboardState)
{
    ToolkitEventCount xkb = xkbEvents();
    ASSERT_TRUE(xkb.isReady()) << "the toolkit's connection has no XKB";
    KeyWatcher other(u"tobrin-xev-toolkit-state"_s);
    ASSERT_TRUE(other.isReady()) << "xev did not open its window";
    ASSERT_TRUE(other.activate()) << "xev's window did not become active";
    world->bindControlB(FKey::f5);
    settle(100);
    const int before = xkb.count();

    ASSERT_TRUE(tapOnServerKeyboard("F5")) << "the server has no keyboard of its own";
    ASSERT_TRUE(eventually([&] { return other.count(u"release Control_L 0x4"_s) == 1; }))
        << other.events().join(u", "_s).toStdString();
    EXPECT_EQ(other.count(u"press b 0x4"_s), 1) << other.events().join(u", "_s).toStdString();
    settle(100);
    EXPECT_EQ(xkb.count(), before);

    // A window of the program's with the keyboard hears the state again.
    OwnField own;
    ASSERT_TRUE(own.activate());
    settle(200);
    const int focused = xkb.count();
    run(u"xdotool"_s, { u"key"_s, u"shift"_s });
    EXPECT_TRUE(eventually([&] { return xkb.count() >= focused + 2; })) << xkb.count() - focused;
}

// A window of the program's hidden with the keyboard that gives back its platform window in the same turn, as the
// studio window does when it closes, takes the keyboard with it, though the toolkit never reports a new focus
// window: bound presses after it cost the toolkit's connection nothing. Shown again, it hears the state again.
TEST_F(X11ToolkitKeyboardState, AWindowGivenBackWithTheKeyboardTakesTheStateWithIt)
{
    ToolkitEventCount xkb = xkbEvents();
    ASSERT_TRUE(xkb.isReady()) << "the toolkit's connection has no XKB";
    KeyWatcher other(u"tobrin-xev-toolkit-state"_s);
    ASSERT_TRUE(other.isReady()) << "xev did not open its window";
    world->bindControlB(FKey::f5);
    OwnField own;
    ASSERT_TRUE(own.activate());
    ASSERT_TRUE(eventually([&] { return world->x->toolkitKeyboard().toolkitHearsState(); }));

    own.field.hide();
    own.field.windowHandle()->destroy();
    settle(300);
    EXPECT_FALSE(world->x->toolkitKeyboard().toolkitHearsState());
    ASSERT_TRUE(other.activate()) << "xev's window did not become active";
    settle(100);
    const int before = xkb.count();
    ASSERT_TRUE(tapOnServerKeyboard("F5")) << "the server has no keyboard of its own";
    ASSERT_TRUE(eventually([&] { return other.count(u"release Control_L 0x4"_s) == 1; }))
        << other.events().join(u", "_s).toStdString();
    settle(100);
    EXPECT_EQ(xkb.count(), before);

    own.field.show();
    ASSERT_TRUE(own.activate());
    EXPECT_TRUE(eventually([&] { return world->x->toolkitKeyboard().toolkitHearsState(); }));
}

// A modifier pressed or let go while the toolkit did not hear the state is read right as soon as a window of the
// program's gets the keyboard: the keys typed there come with the modifiers held now.
TEST_F(X11ToolkitKeyboardState, AWindowThatGetsTheKeyboardReadsTheStateAsItIsThen)
{
    KeyWatcher other(u"tobrin-xev-toolkit-state"_s);
    ASSERT_TRUE(other.isReady()) << "xev did not open its window";
    OwnField own;
    // The server tells every client of a keyboard that starts typing, such as XTest's, as if the keymap had
    // changed; then the toolkit reads the state by itself. Here XTest's keyboard has typed already.
    run(u"xdotool"_s, { u"key"_s, u"Escape"_s });

    struct Case {
        const char *name;
        // Shift while the program's window last had the keyboard, and when it gets it again.
        bool shiftBefore;
        bool shiftAfter;
        QString typed;
    };
    const Case cases[] = {
        { "pressed meanwhile", false, true, u"A"_s },
        { "let go meanwhile", true, false, u"a"_s },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        own.field.clear();
        ASSERT_TRUE(own.activate());
        if (c.shiftBefore)
            run(u"xdotool"_s, { u"keydown"_s, u"shift"_s });
        settle(100);
        ASSERT_TRUE(other.activate()) << "xev's window did not become active";
        ASSERT_TRUE(eventually([&] { return !world->x->toolkitKeyboard().toolkitHearsState(); }));
        run(u"xdotool"_s, { c.shiftAfter ? u"keydown"_s : u"keyup"_s, u"shift"_s });
        settle(100);

        ASSERT_TRUE(own.activate());
        run(u"xdotool"_s, { u"key"_s, u"a"_s });
        EXPECT_TRUE(eventually([&] { return !own.field.text().isEmpty(); }));
        settle(100);
        EXPECT_EQ(own.field.text(), c.typed);
        run(u"xdotool"_s, { u"keyup"_s, u"shift"_s });
    }
}

} // namespace

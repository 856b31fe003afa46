#include "Tobrin/platform/x11/X11InputSources.h"

#include "Tobrin/model/FKey.h"
#include "Tobrin/platform/InputEvent.h"
#include "Tobrin/platform/x11/X11Connection.h"
#include "Tobrin/platform/x11/X11Keyboard.h"
#include "XDesktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;
using namespace xdesktop;

namespace {

// Input sources of their own on the test display.
class X11InputSourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!hasTestDisplay()) {
            std::puts(qPrintable(skipReason()));
            GTEST_SKIP() << qPrintable(skipReason());
        }
        connection = x11::X11Connection::open();
        ASSERT_TRUE(connection);
        ASSERT_TRUE(connection->xinputOpcode()) << "the raw road needs XInput2";
        keyboard = std::make_unique<x11::X11Keyboard>(*connection);
        inputSources = std::make_unique<x11::X11InputSources>(*connection, *keyboard);
    }

    std::unique_ptr<x11::X11Connection> connection;
    std::unique_ptr<x11::X11Keyboard> keyboard;
    std::unique_ptr<x11::X11InputSources> inputSources;
};

// The raw press of a grabbed key comes before the grab's own event, while the grab sends the keyboard to the
// program until its verdict. Work a handler starts on the raw road (an action, its keys, saves and round trips)
// runs only once the verdict has let the keyboard go.
TEST_F(X11InputSourcesTest, WorkStartedByTheRawPressOfAGrabbedKeyWaitsForTheVerdict)
{
    x11::X11InputSources &sources = *inputSources;
    QStringList order;
    sources.create(InputRoad::hidMonitor, [&](const InputEvent &event) {
        if (event.value == 1) {
            order.append(u"raw press"_s);
            sources.runAfterVerdict([&] { order.append(u"work"_s); });
        }
        return InputVerdict::pass;
    });
    sources.create(InputRoad::sessionTap, [&](const InputEvent &event) {
        if (event.type == InputEventType::keyDown)
            order.append(u"verdict"_s);
        return InputVerdict::swallow;
    });
    sources.setKeyGrabs({ KeyGrab { .keyCode = virtualKeyCode(FKey::f5) } });
    // The raw road listens before the press, as it does while the studio window is shown.
    sources.setWatchesEveryKey(true);

    run(u"xdotool"_s, { u"key"_s, u"F5"_s });
    EXPECT_TRUE(eventually([&] { return order.size() >= 3; }));
    settle(100);
    EXPECT_EQ(order.join(u", "_s), u"raw press, verdict, work"_s);
}

// The server sends raw events of every key to whoever listens: the program listens only while a taken key is down,
// while every key is watched, and while its poster types, so that keys it does not take cost it nothing.
TEST_F(X11InputSourcesTest, ListensToRawEventsOnlyWhileSomethingNeedsThem)
{
    x11::X11InputSources &sources = *inputSources;
    const std::uint16_t f5 = virtualKeyCode(FKey::f5);
    constexpr std::uint16_t kJ = 38;
    int rawEvents = 0;
    QList<InputEvent> tapped;
    sources.create(InputRoad::hidMonitor, [&](const InputEvent &) {
        ++rawEvents;
        return InputVerdict::pass;
    });
    sources.create(InputRoad::sessionTap, [&](const InputEvent &event) {
        tapped.append(event);
        return event.keyCode == f5 ? InputVerdict::swallow : InputVerdict::pass;
    });
    sources.setKeyGrabs({ KeyGrab { .keyCode = f5 } });
    const auto seen = [&](InputEventType type, std::uint16_t keyCode) {
        return std::count_if(tapped.cbegin(), tapped.cend(),
            [&](const InputEvent &e) { return e.type == type && e.keyCode == keyCode; });
    };
    EXPECT_FALSE(sources.listensToRawEvents());

    run(u"xdotool"_s, { u"key"_s, u"j"_s });
    settle(200);
    EXPECT_EQ(rawEvents, 0) << "an unbound key woke the program";
    EXPECT_TRUE(tapped.isEmpty());

    struct Tap {
        const char *name;
        QStringList down, up;
    };
    const Tap taps[] = {
        { "held", { u"keydown"_s, u"F5"_s }, { u"keyup"_s, u"F5"_s } },
        { "tapped", { u"key"_s, u"F5"_s }, {} },
    };
    for (const Tap &t : taps) {
        SCOPED_TRACE(t.name);
        tapped.clear();
        run(u"xdotool"_s, t.down);
        ASSERT_TRUE(eventually([&] { return seen(InputEventType::keyDown, f5) == 1; }));
        if (!t.up.isEmpty()) {
            settle(100);
            EXPECT_TRUE(sources.listensToRawEvents()) << "the release of a taken key comes on the raw road";
            EXPECT_EQ(seen(InputEventType::keyUp, f5), 0);
            run(u"xdotool"_s, t.up);
        }
        EXPECT_TRUE(eventually([&] { return seen(InputEventType::keyUp, f5) >= 1; }));
        EXPECT_TRUE(eventually([&] { return !sources.listensToRawEvents(); }));
    }

    // Watching every key, the tap reports the keys it does not take too, with the modifiers held.
    tapped.clear();
    sources.setWatchesEveryKey(true);
    EXPECT_TRUE(sources.listensToRawEvents());
    run(u"xdotool"_s, { u"key"_s, u"shift+j"_s });
    ASSERT_TRUE(eventually([&] { return seen(InputEventType::keyUp, kJ) == 1; }));
    const auto press = std::find_if(tapped.cbegin(), tapped.cend(),
        [&](const InputEvent &e) { return e.type == InputEventType::keyDown && e.keyCode == kJ; });
    ASSERT_NE(press, tapped.cend());
    EXPECT_EQ(press->flags & ModifierFlag::shift, ModifierFlag::shift);

    sources.setWatchesEveryKey(false);
    EXPECT_FALSE(sources.listensToRawEvents());
    tapped.clear();
    rawEvents = 0;
    run(u"xdotool"_s, { u"key"_s, u"j"_s });
    settle(200);
    EXPECT_TRUE(tapped.isEmpty());
    EXPECT_EQ(rawEvents, 0);
}

} // namespace

#include "Tobrin/platform/x11/X11InputSources.h"

#include "Tobrin/model/FKey.h"
#include "Tobrin/platform/x11/X11Connection.h"
#include "Tobrin/platform/x11/X11Keyboard.h"
#include "XDesktop.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;
using namespace xdesktop;

namespace {

// The raw press of a grabbed key comes before the grab's own event, while the grab sends the keyboard to the
// program until its verdict. Work a handler starts on the raw road (an action, its keys, saves and round trips)
// runs only once the verdict has let the keyboard go.
TEST(X11InputSources, WorkStartedByTheRawPressOfAGrabbedKeyWaitsForTheVerdict)
{
    if (!hasTestDisplay()) {
        std::puts(qPrintable(skipReason()));
        GTEST_SKIP() << qPrintable(skipReason());
    }
    const std::unique_ptr<x11::X11Connection> connection = x11::X11Connection::open();
    ASSERT_TRUE(connection);
    ASSERT_TRUE(connection->xinputOpcode()) << "the raw road needs XInput2";
    x11::X11Keyboard keyboard(*connection);
    x11::X11InputSources sources(*connection, keyboard);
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

    run(u"xdotool"_s, { u"key"_s, u"F5"_s });
    EXPECT_TRUE(eventually([&] { return order.size() >= 3; }));
    settle(100);
    EXPECT_EQ(order.join(u", "_s), u"raw press, verdict, work"_s);
}

} // namespace

#include "X11World.h"
#include "XDesktop.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XI2.h>
#include <X11/extensions/XInput2.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;
using namespace xdesktop;

namespace {

// The device-change events that reach the toolkit's own connection.
ToolkitEventCount deviceChanges()
{
    return ToolkitEventCount(
        "XInputExtension", [](const xcb_generic_event_t &event, const xcb_query_extension_reply_t &xinput) {
            const auto &generic = reinterpret_cast<const xcb_ge_generic_event_t &>(event);
            return (event.response_type & 0x7f) == XCB_GE_GENERIC && generic.extension == xinput.major_opcode
                && generic.event_type == XI_DeviceChanged;
        });
}

// The devices of one use on the server, by number.
QList<std::uint16_t> devicesOf(Display *dpy, std::initializer_list<int> uses)
{
    QList<std::uint16_t> found;
    int count = 0;
    XIDeviceInfo *devices = XIQueryDevice(dpy, XIAllDevices, &count);
    for (int i = 0; i < count; ++i) {
        if (std::find(uses.begin(), uses.end(), devices[i].use) != uses.end())
            found.append(static_cast<std::uint16_t>(devices[i].deviceid));
    }
    XIFreeDeviceInfo(devices);
    std::sort(found.begin(), found.end());
    return found;
}

QList<std::uint16_t> sorted(QList<std::uint16_t> devices)
{
    std::sort(devices.begin(), devices.end());
    return devices;
}

using X11ToolkitDeviceChanges = x11test::WorldOnTestDisplay;

// A bound key on the user's keyboard makes the server switch between that keyboard and the XTest one the program
// types on: the toolkit hears nothing of it. A pointer that starts moving is still heard, since it may scroll.
TEST_F(X11ToolkitDeviceChanges, TheToolkitHearsPointersChangeButNotKeyboards)
{
    ToolkitEventCount changes = deviceChanges();
    ASSERT_TRUE(changes.isReady()) << "the toolkit's connection has no XInput";
    Display *dpy = world->x->connection().display();
    EXPECT_EQ(sorted(world->x->toolkitDeviceChanges().heardDevices()),
        devicesOf(dpy, { XIMasterPointer, XISlavePointer, XIFloatingSlave }));
    KeyWatcher other(u"tobrin-xev-device-changes"_s);
    ASSERT_TRUE(other.isReady()) << "xev did not open its window";
    ASSERT_TRUE(other.activate()) << "xev's window did not become active";
    world->bindControlB(FKey::f5);
    settle(100);
    const int before = changes.count();

    ASSERT_TRUE(tapOnServerKeyboard("F5")) << "the server has no keyboard of its own";
    ASSERT_TRUE(eventually([&] { return other.count(u"release Control_L 0x4"_s) == 1; }))
        << other.events().join(u", "_s).toStdString();
    EXPECT_EQ(other.count(u"press b 0x4"_s), 1) << other.events().join(u", "_s).toStdString();
    settle(100);
    EXPECT_EQ(changes.count(), before);

    // XTest's pointer, then the server's: the master pointer switches at least once.
    run(u"xdotool"_s, { u"mousemove"_s, u"100"_s, u"100"_s });
    ASSERT_TRUE(moveOnServerPointer(200, 200)) << "the server has no pointer of its own";
    EXPECT_TRUE(eventually([&] { return changes.count() > before; }));
}

// A pointer that comes later is heard too, and one that goes is heard no more.
TEST_F(X11ToolkitDeviceChanges, PointersThatComeAndGoAreFollowed)
{
    // Another client changes the devices, as a device plugged in does.
    const std::unique_ptr<Display, int (*)(Display *)> display(XOpenDisplay(nullptr), XCloseDisplay);
    ASSERT_TRUE(display);
    Display *dpy = display.get();
    const auto heard = [&] { return sorted(world->x->toolkitDeviceChanges().heardDevices()); };
    const QList<std::uint16_t> before = heard();
    ASSERT_FALSE(before.isEmpty());

    XIAddMasterInfo add {};
    add.type = XIAddMaster;
    add.name = const_cast<char *>("tobrin-test-seat");
    add.send_core = True;
    add.enable = True;
    ASSERT_EQ(XIChangeHierarchy(dpy, reinterpret_cast<XIAnyHierarchyChangeInfo *>(&add), 1), Success);
    XSync(dpy, False);
    // The new seat's pointer and its XTest pointer.
    EXPECT_TRUE(eventually([&] { return heard().size() == before.size() + 2; })) << heard().size();
    EXPECT_EQ(heard(), devicesOf(dpy, { XIMasterPointer, XISlavePointer, XIFloatingSlave }));

    int seat = 0;
    int count = 0;
    XIDeviceInfo *devices = XIQueryDevice(dpy, XIAllDevices, &count);
    for (int i = 0; i < count; ++i) {
        if (devices[i].use == XIMasterPointer && std::strstr(devices[i].name, "tobrin-test-seat"))
            seat = devices[i].deviceid;
    }
    XIFreeDeviceInfo(devices);
    ASSERT_NE(seat, 0);
    XIRemoveMasterInfo remove {};
    remove.type = XIRemoveMaster;
    remove.deviceid = seat;
    remove.return_mode = XIFloating;
    ASSERT_EQ(XIChangeHierarchy(dpy, reinterpret_cast<XIAnyHierarchyChangeInfo *>(&remove), 1), Success);
    XSync(dpy, False);
    EXPECT_TRUE(eventually([&] {
        return heard() == devicesOf(dpy, { XIMasterPointer, XISlavePointer, XIFloatingSlave });
    }));
    EXPECT_FALSE(heard().contains(static_cast<std::uint16_t>(seat)));
}

} // namespace

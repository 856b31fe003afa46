#include "X11World.h"
#include "XDesktop.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XI2.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;
using namespace xdesktop;

namespace {

// Counts the device-change events that reach the toolkit's own connection, by the kind of device they are of.
class DeviceChangeCount : public QAbstractNativeEventFilter {
public:
    DeviceChangeCount()
    {
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        static xcb_extension_t xinput { "XInputExtension", 0 };
        if (const auto *reply = x11 ? xcb_get_extension_data(x11->connection(), &xinput) : nullptr;
            reply && reply->present)
            m_opcode = reply->major_opcode;
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~DeviceChangeCount() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool isReady() const { return m_opcode != 0; }
    int count() const { return m_count; }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        const auto *event = static_cast<const xcb_ge_generic_event_t *>(message);
        if (type == "xcb_generic_event_t" && (event->response_type & 0x7f) == XCB_GE_GENERIC
            && event->extension == m_opcode && event->event_type == XI_DeviceChanged)
            ++m_count;
        return false;
    }

private:
    std::uint8_t m_opcode = 0;
    int m_count = 0;
};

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

// Moves the pointer through the server's own mouse rather than the XTest one: the master pointer switches to it.
bool moveOnServerPointer(int x, int y)
{
    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return false;
    XDevice *device = nullptr;
    int count = 0;
    XDeviceInfo *devices = XListInputDevices(dpy, &count);
    for (int i = 0; i < count && !device; ++i) {
        if (devices[i].use == IsXExtensionPointer && std::strstr(devices[i].name, "XTEST") == nullptr)
            device = XOpenDevice(dpy, devices[i].id);
    }
    if (devices)
        XFreeDeviceList(devices);
    if (device) {
        int axes[2] = { x, y };
        XTestFakeDeviceMotionEvent(dpy, device, False, 0, axes, 2, CurrentTime);
        XCloseDevice(dpy, device);
        XSync(dpy, False);
    }
    XCloseDisplay(dpy);
    return device != nullptr;
}

using X11ToolkitDeviceChanges = x11test::WorldOnTestDisplay;

// A bound key on the user's keyboard makes the server switch between that keyboard and the XTest one the program
// types on: the toolkit hears nothing of it. A pointer that starts moving is still heard, since it may scroll.
TEST_F(X11ToolkitDeviceChanges, TheToolkitHearsPointersChangeButNotKeyboards)
{
    DeviceChangeCount changes;
    ASSERT_TRUE(changes.isReady()) << "the toolkit's connection has no XInput";
    Display *dpy = world->x->connection().display();
    EXPECT_EQ(sorted(world->x->toolkitDeviceChanges().heardDevices()),
        devicesOf(dpy, { XIMasterPointer, XISlavePointer, XIFloatingSlave }));
    KeyWatcher other(u"tobrin-xev-device-changes"_s);
    ASSERT_TRUE(other.isReady()) << "xev did not open its window";
    ASSERT_TRUE(other.activate()) << "xev's window did not become active";
    CustomShortcut controlB;
    controlB.keyCode = 11; // B
    controlB.command = true;
    world->bind(FKey::f5, ConfiguredAction({ .action = KeyAction::keyboardShortcut, .customShortcut = controlB }));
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

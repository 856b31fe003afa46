// The least a Qt program that takes F5 and types Control+B can do: the plain Xlib floor's grab and strokes, on a
// connection of its own read from the toolkit's main loop (QGuiApplication on xcb, no window, no widget), the key-up
// sent by a timer 15 ms later. The floor under the real program's processor time per press that the toolkit sets.
// With --follow-release it also follows F5 until its release, as the program follows a key it took: XInput2's raw
// key releases are listened to from the press until F5's, the extension looked up once at the start.

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>

// After Qt: Xlib defines names that Qt uses.
#include "bench/helpers/KeyTakerFloorParts.h"

#include <X11/extensions/XInput2.h>
#include <optional>

using tobrin::bench::fakeKeys;

namespace {

// F5 followed from its press until its release.
class ReleaseFollower {
public:
    ReleaseFollower(Display *display, unsigned f5)
        : m_display(display)
        , m_f5(f5)
    {
        int event = 0, error = 0, major = 2, minor = 2;
        if (XQueryExtension(display, "XInputExtension", &m_opcode, &event, &error)
            && XIQueryVersion(display, &major, &minor) == Success)
            m_open = true;
    }

    bool isOpen() const { return m_open; }

    // Called at the press, before the keyboard grab is given back: a release then comes through the grab or on
    // the raw road, never between the two, so no read of the keyboard's state is needed.
    void follow()
    {
        select(true);
        m_following = true;
    }

    // Whether the event was F5's release, which ends the following; a release that came both ways counts once.
    bool isRelease(XEvent &event)
    {
        bool release = false;
        if (event.type == KeyRelease)
            release = event.xkey.keycode == m_f5;
        else if (event.type == GenericEvent && event.xcookie.extension == m_opcode
            && XGetEventData(m_display, &event.xcookie)) {
            const auto *raw = static_cast<const XIRawEvent *>(event.xcookie.data);
            release = event.xcookie.evtype == XI_RawKeyRelease && static_cast<unsigned>(raw->detail) == m_f5;
            XFreeEventData(m_display, &event.xcookie);
        } else
            return false;
        if (release && m_following) {
            select(false);
            XFlush(m_display);
            m_following = false;
        }
        return true;
    }

private:
    void select(bool on)
    {
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        if (on)
            XISetMask(bits, XI_RawKeyRelease);
        XIEventMask mask { XIAllMasterDevices, static_cast<int>(sizeof bits), bits };
        XISelectEvents(m_display, DefaultRootWindow(m_display), &mask, 1);
    }

    Display *m_display;
    unsigned m_f5;
    int m_opcode = 0;
    bool m_open = false;
    bool m_following = false;
};

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    const tobrin::bench::FloorKeys keys = tobrin::bench::grabF5(display);
    std::optional<ReleaseFollower> follower;
    if (QGuiApplication::arguments().contains(QStringLiteral("--follow-release"))) {
        follower.emplace(display, keys.f5);
        if (!follower->isOpen())
            return 2;
    }

    QTimer release;
    release.setSingleShot(true);
    release.setTimerType(Qt::PreciseTimer);
    QObject::connect(&release, &QTimer::timeout, [&] { fakeKeys(display, keys, false); });
    QSocketNotifier connection(ConnectionNumber(display), QSocketNotifier::Read);
    const auto readEvents = [&] {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if ((follower && follower->isRelease(event)) || event.type != KeyPress || event.xkey.keycode != keys.f5)
                continue;
            if (follower)
                follower->follow();
            XUngrabKeyboard(display, event.xkey.time);
            XFlush(display);
            // A press while the last stroke is down gives that stroke its key-up first.
            if (release.isActive())
                fakeKeys(display, keys, false);
            fakeKeys(display, keys, true);
            release.start(15);
        }
    };
    QObject::connect(&connection, &QSocketNotifier::activated, readEvents);
    // Events Xlib read already while flushing wait in its queue, unseen by the notifier.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, readEvents);
    return QGuiApplication::exec();
}

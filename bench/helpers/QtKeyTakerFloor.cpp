// The least a Qt program that takes F5 and types Control+B can do: the plain Xlib floor's grab and strokes, on a
// connection of its own read from the toolkit's main loop (QGuiApplication on xcb, no window, no widget), the key-up
// sent by a timer 15 ms later. The floor under the real program's processor time per press that the toolkit sets.

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>

// After Qt: Xlib defines names that Qt uses.
#include "bench/helpers/KeyTakerFloorParts.h"

using tobrin::bench::fakeKeys;

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    const tobrin::bench::FloorKeys keys = tobrin::bench::grabF5(display);

    QTimer release;
    release.setSingleShot(true);
    release.setTimerType(Qt::PreciseTimer);
    QObject::connect(&release, &QTimer::timeout, [&] { fakeKeys(display, keys, false); });
    QSocketNotifier connection(ConnectionNumber(display), QSocketNotifier::Read);
    const auto readEvents = [&] {
        while (XPending(display) > 0) {
            if (!tobrin::bench::readF5Press(display, keys))
                continue;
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

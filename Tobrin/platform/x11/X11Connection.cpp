#include "Tobrin/platform/x11/X11Connection.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/XTest.h>
#include <algorithm>

namespace tobrin::x11 {

namespace {

// Xlib's default handler ends the process; a window that vanished between two requests is normal here.
int s_failedRequests = 0;
int countError(Display *, XErrorEvent *)
{
    ++s_failedRequests;
    return 0;
}

constexpr auto kOwnEventLifetime = std::chrono::seconds(1);

// Sends the requests Xlib holds back. XFlush would read the socket as well, twice for nothing mostly; the
// socket's notifier reads it when it has something.
void sendHeldRequests(Display *display)
{
    LockDisplay(display);
    if (display->bufptr != display->buffer)
        _XSend(display, nullptr, 0);
    UnlockDisplay(display);
}

} // namespace

void OwnKeyEvents::note(unsigned keycode, bool down, std::uint8_t roads)
{
    forgetOld();
    m_notes.push_back({ keycode, down, std::chrono::steady_clock::now(), static_cast<std::uint8_t>(~roads) });
}

bool OwnKeyEvents::take(Road road, unsigned keycode, bool down)
{
    forgetOld();
    for (Note &n : m_notes) {
        if (n.keycode == keycode && n.down == down && (n.takenBy & road) == 0) {
            n.takenBy |= road;
            return true;
        }
    }
    return false;
}

void OwnKeyEvents::settle(std::uint8_t roads)
{
    for (Note &n : m_notes)
        n.takenBy |= roads;
}

void OwnKeyEvents::forgetOld()
{
    const auto now = std::chrono::steady_clock::now();
    while (!m_notes.empty() && now - m_notes.front().at > kOwnEventLifetime)
        m_notes.pop_front();
}

std::unique_ptr<X11Connection> X11Connection::open(const QByteArray &displayName)
{
    Display *display = XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData());
    if (!display)
        return nullptr;
    XSetErrorHandler(countError);
    return std::unique_ptr<X11Connection>(new X11Connection(display));
}

X11Connection::X11Connection(Display *display)
    : m_display(display)
    , m_root(DefaultRootWindow(display))
{
    int opcode = 0, event = 0, error = 0;
    if (XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) {
        int major = 2, minor = 2;
        if (XIQueryVersion(display, &major, &minor) == Success)
            m_xinputOpcode = opcode;
    }
    int major = 0, minor = 0;
    m_hasXTest = XTestQueryExtension(display, &event, &error, &major, &minor) != 0;
    if (XResQueryExtension(display, &event, &error) && XResQueryVersion(display, &major, &minor))
        m_hasClientIds = major > 1 || (major == 1 && minor >= 2);

    m_notifier = new QSocketNotifier(ConnectionNumber(display), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11Connection::readAndDispatch);
    // A round trip reads events into Xlib's queue without the socket becoming readable again. A loop that only
    // polls (a nested one) never blocks, so each of its turns delivers them too: a grabbed key left in the queue
    // would keep the keyboard's keys coming here. Every turn of the loop passes here, so nothing here reads.
    if (auto *dispatcher = QAbstractEventDispatcher::instance()) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &X11Connection::dispatchQueued);
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, &X11Connection::dispatchQueued);
    }
}

X11Connection::~X11Connection()
{
    delete m_notifier;
    XCloseDisplay(m_display);
}

XId X11Connection::atom(const char *name)
{
    const QByteArray key(name);
    auto it = m_atoms.constFind(key);
    if (it != m_atoms.cend())
        return *it;
    const Atom value = XInternAtom(m_display, name, False);
    m_atoms.insert(key, value);
    return value;
}

int X11Connection::addListener(Listener listener)
{
    m_listeners.emplace_back(m_nextListener, std::move(listener));
    return m_nextListener++;
}

void X11Connection::removeListener(int id)
{
    std::erase_if(m_listeners, [id](const auto &entry) { return entry.first == id; });
}

void X11Connection::readAndDispatch()
{
    // Read also while a listener runs a nested loop, so that the socket does not stay readable; the outer
    // delivery then delivers what was read.
    XEventsQueued(m_display, QueuedAfterReading);
    dispatchPending();
}

void X11Connection::dispatchQueued()
{
    ++m_loopTurns;
    sendHeldRequests(m_display);
    if (XEventsQueued(m_display, QueuedAlready) > 0)
        dispatchPending();
}

void X11Connection::dispatchPending()
{
    // A listener may make a round trip; the outer loop then delivers what it read.
    if (m_dispatching)
        return;
    do {
        m_dispatching = true;
        while (XEventsQueued(m_display, QueuedAlready) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            const bool hasData = event.type == GenericEvent && XGetEventData(m_display, &event.xcookie);
            // Copied, since a listener may add or remove listeners.
            const auto listeners = m_listeners;
            for (const auto &entry : listeners)
                entry.second(event);
            if (hasData)
                XFreeEventData(m_display, &event.xcookie);
        }
        m_dispatching = false;
        std::vector<std::pair<QPointer<const QObject>, std::function<void()>>> work;
        work.swap(m_afterDispatch);
        for (const auto &[context, w] : work) {
            if (context)
                w();
        }
        // The work may have read events with a round trip.
    } while (XEventsQueued(m_display, QueuedAlready) > 0);
}

void X11Connection::afterDispatch(const QObject *context, std::function<void()> work)
{
    if (!m_dispatching) {
        work();
        return;
    }
    m_afterDispatch.emplace_back(context, std::move(work));
}

void X11Connection::flush() { sendHeldRequests(m_display); }

int X11Connection::sync()
{
    const int before = s_failedRequests;
    XSync(m_display, False);
    return s_failedRequests - before;
}

QList<XId> X11Connection::cardinals(XId window, XId property, XId type, long maxItems)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char *data = nullptr;
    QList<XId> values;
    if (XGetWindowProperty(
            m_display, window, property, 0, maxItems, False, type, &actualType, &format, &count, &remaining, &data)
            == Success
        && data) {
        // Format 32 comes as longs, whatever the width of long.
        if (actualType == type && format == 32) {
            const auto *items = reinterpret_cast<const unsigned long *>(data);
            for (unsigned long i = 0; i < count; ++i)
                values.append(items[i]);
        }
        XFree(data);
    }
    return values;
}

std::optional<XId> X11Connection::cardinal(XId window, XId property, XId type)
{
    const QList<XId> values = cardinals(window, property, type, 1);
    if (values.isEmpty())
        return std::nullopt;
    return values.first();
}

QByteArray X11Connection::bytes(XId window, XId property, XId type)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char *data = nullptr;
    QByteArray value;
    if (XGetWindowProperty(
            m_display, window, property, 0, 4096, False, type, &actualType, &format, &count, &remaining, &data)
            == Success
        && data) {
        if (format == 8)
            value = QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(count));
        XFree(data);
    }
    return value;
}

void X11Connection::sendRootMessage(XId window, XId messageType, const std::array<long, 5> &data)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = messageType;
    event.xclient.format = 32;
    for (std::size_t i = 0; i < data.size(); ++i)
        event.xclient.data.l[i] = data[i];
    XSendEvent(m_display, m_root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    flush();
}

} // namespace tobrin::x11

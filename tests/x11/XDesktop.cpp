/*
 * Drives and observes an X server for the tests by three roads: outside programs started through
 * run() or held by a Client, events injected through XTest on a short-lived Xlib connection, and a
 * native event filter on Qt's own xcb connection. Waits on conditions go through eventually(),
 * which keeps Qt's event loop turning while it polls, so the application object must exist first.
 * Client starts a process and finds its window with xdotool; KeyWatcher puts a Client around xev
 * and parses the text it has printed so far. Failures come back as false, an empty string or an
 * empty optional, for the test to judge.
 */
#include "XDesktop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XTest.h>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace xdesktop {

bool hasTestDisplay()
{
    // An empty DISPLAY is refused before the comparison: with both variables unset, the two empty
    // values would compare equal and pass for a match.
    const QByteArray display = qgetenv("DISPLAY");
    return !display.isEmpty() && display == qgetenv("TOBRIN_X11_TEST_DISPLAY")
        && QGuiApplication::platformName() == u"xcb";
}

QString skipReason()
{
    return u"SKIPPED: no X server for the X11 tests (scripts/with-x-display starts Xvfb and openbox for them)"_s;
}

QString run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    // The event loop keeps turning, so that a program asking this one (for the clipboard) gets its answer.
    const bool finished = eventually([&] { return process.state() == QProcess::NotRunning; }, timeoutMs);
    if (!finished) {
        // The wait after the kill lets the process end before the QProcess is destroyed on return.
        // What it had printed until then is dropped.
        process.kill();
        process.waitForFinished();
        return {};
    }
    // A crash or a non-zero exit code also gives an empty string, so a caller cannot tell a failed
    // program from one that printed nothing.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

namespace {

// Runs the work with the server's own device of the kind (not XTest's) opened on a connection of its own, then waits
// until the server has handled it; false when the server has no such device.
bool onServerDevice(int use, const std::function<void(Display *, XDevice *)> &work)
{
    // The connection is apart from Qt's, so opening and closing the device here leaves the
    // toolkit's connection alone.
    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return false;
    XDevice *device = nullptr;
    int count = 0;
    XDeviceInfo *devices = XListInputDevices(dpy, &count);
    // Stops at the first device of the kind that opens. XTest's own devices carry "XTEST" in their
    // name, which is how they are passed over.
    for (int i = 0; i < count && !device; ++i) {
        if (devices[i].use == use && std::strstr(devices[i].name, "XTEST") == nullptr)
            device = XOpenDevice(dpy, devices[i].id);
    }
    if (devices)
        XFreeDeviceList(devices);
    if (device) {
        work(dpy, device);
        XCloseDevice(dpy, device);
        // Xlib only queues the requests that the work makes; this round trip sends them and
        // returns once the server has processed them.
        XSync(dpy, False);
    }
    XCloseDisplay(dpy);
    // The device is closed by now: the pointer is only compared with null, never followed.
    return device != nullptr;
}

// Goes from name to keysym to keycode by the server's present mapping; an unknown name ends as
// keycode 0. A keycode carries no modifier, so "b" and "B" normally give the same one and no Shift
// is pressed for the second.
unsigned keycodeOf(Display *dpy, const char *keysym) { return XKeysymToKeycode(dpy, XStringToKeysym(keysym)); }

} // namespace

bool tapOnServerKeyboard(const char *keysym)
{
    return onServerDevice(IsXExtensionKeyboard, [keysym](Display *dpy, XDevice *device) {
        const unsigned keycode = keycodeOf(dpy, keysym);
        // The null pointer and 0 say that the event carries no axis values, and CurrentTime, which
        // is 0, asks for no delay.
        XTestFakeDeviceKeyEvent(dpy, device, keycode, True, nullptr, 0, CurrentTime);
        XTestFakeDeviceKeyEvent(dpy, device, keycode, False, nullptr, 0, CurrentTime);
    });
}

bool tapOnBothKeyboardsByTurns(const char *keysym, int times)
{
    return onServerDevice(IsXExtensionKeyboard, [keysym, times](Display *dpy, XDevice *device) {
        const unsigned keycode = keycodeOf(dpy, keysym);
        // Each round sends four events, so times = 3 queues twelve, all before the XSync in
        // onServerDevice.
        for (int i = 0; i < times; ++i) {
            XTestFakeDeviceKeyEvent(dpy, device, keycode, True, nullptr, 0, CurrentTime);
            XTestFakeDeviceKeyEvent(dpy, device, keycode, False, nullptr, 0, CurrentTime);
            XTestFakeKeyEvent(dpy, keycode, True, CurrentTime);
            XTestFakeKeyEvent(dpy, keycode, False, CurrentTime);
        }
    });
}

std::optional<int> serverKeyboardId()
{
    std::optional<int> id;
    // The id is copied inside the callback because the device is closed right after it. The
    // returned bool can be ignored: without a device the callback does not run and the id stays
    // empty.
    onServerDevice(
        IsXExtensionKeyboard, [&id](Display *, XDevice *device) { id = static_cast<int>(device->device_id); });
    return id;
}

bool moveOnServerPointer(int x, int y)
{
    return onServerDevice(IsXExtensionPointer, [x, y](Display *dpy, XDevice *device) {
        // False marks the two values as absolute positions, and they fill the axes from number 0
        // on: x, then y.
        int axes[2] = { x, y };
        XTestFakeDeviceMotionEvent(dpy, device, False, 0, axes, 2, CurrentTime);
    });
}

ToolkitEventCount::ToolkitEventCount(const char *extension, Matcher matches)
    : m_matches(std::move(matches))
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    m_extension.name = extension;
    // The reply belongs to xcb's cache, so it is copied rather than kept or freed. When Qt is not
    // on X11 or the server lacks the extension, m_reply stays all zero and isReady() is false.
    if (const auto *reply = x11 ? xcb_get_extension_data(x11->connection(), &m_extension) : nullptr;
        reply && reply->present)
        m_reply = *reply;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

ToolkitEventCount::~ToolkitEventCount() { QCoreApplication::instance()->removeNativeEventFilter(this); }

bool ToolkitEventCount::nativeEventFilter(const QByteArray &type, void *message, qintptr *)
{
    // isReady() comes before the matcher, which would otherwise compare events with extension
    // numbers that are all zero.
    if (type == "xcb_generic_event_t" && isReady()
        && m_matches(*static_cast<const xcb_generic_event_t *>(message), m_reply))
        ++m_count;
    // False lets Qt go on handling the event: counting does not swallow it.
    return false;
}

bool eventually(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so it runs at least once, even with a timeout
    // of 0, and once more after the last wait. A condition that itself waits, as those calling
    // run() do, can overrun the timeout by its own length.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

void settle(int ms) { QTest::qWait(ms); }

bool activateOwnWindow(QWidget &window)
{
    const QString id = QString::number(window.winId());
    // The result of xdotool is ignored; only Qt's own view of the active window counts, and it
    // catches up while run() turns the event loop.
    return eventually([&] {
        run(u"xdotool"_s, { u"windowactivate"_s, u"--sync"_s, id }, 1000);
        return window.isActiveWindow();
    });
}

Client::Client(const QString &program, const QStringList &arguments, const QString &windowName)
    : m_process(std::make_unique<QProcess>())
{
    // Errors and normal output come back as one stream through output().
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->start(program, arguments);
    if (!m_process->waitForStarted(5000))
        return;
    eventually([&] {
        // xdotool takes the name as a regular expression, so ^ and $ keep "keys" from matching
        // "keys 2", and special characters in the name would count as such. If several windows
        // match, the first line wins.
        m_windowId
            = run(u"xdotool"_s, { u"search"_s, u"--name"_s, u'^' + windowName + u'$' }, 2000).section(u'\n', 0, 0);
        return !m_windowId.isEmpty();
    });
}

Client::~Client()
{
    if (m_process->state() != QProcess::NotRunning) {
        // Asks the program to end, and kills it only when it has not gone within two seconds.
        m_process->terminate();
        if (!m_process->waitForFinished(2000)) {
            m_process->kill();
            m_process->waitForFinished();
        }
    }
}

QString Client::output()
{
    // readAll() empties the process's buffer, so the text is gathered in m_output and each call
    // returns it from the beginning.
    m_output += QString::fromLocal8Bit(m_process->readAll());
    return m_output;
}

bool Client::activate()
{
    if (m_windowId.isEmpty())
        return false;
    // A window that maps meanwhile may take the focus first; asking again wins it back.
    return eventually([&] {
        run(u"xdotool"_s, { u"windowactivate"_s, u"--sync"_s, m_windowId }, 1000);
        // Both xdotool commands print window ids in decimal, so the strings can be compared as
        // they are.
        return run(u"xdotool"_s, { u"getactivewindow"_s }) == m_windowId;
    });
}

// The one name serves twice: xev gives it to its window, and Client searches for the window by it.
KeyWatcher::KeyWatcher(const QString &name, bool buttonsToo)
    : m_client(u"xev"_s,
        buttonsToo ? QStringList { u"-event"_s, u"keyboard"_s, u"-event"_s, u"button"_s, u"-name"_s, name }
                   : QStringList { u"-event"_s, u"keyboard"_s, u"-name"_s, name },
        name)
{
}

// Parses the whole output afresh on each call, so the list starts with the first event ever seen
// and a test has to compare counts before and after. Button events come before key events whatever
// their order in time. A KeyPress block with state 0x4 and keysym name b becomes "press b 0x4".
QStringList KeyWatcher::events()
{
    // KeyPress event, serial 33, synthetic NO, window 0x400001,
    //     root 0x..., subw 0x0, time 1, (1,1), root:(1,1),
    //     state 0x4, keycode 56 (keysym 0x62, b), same_screen YES,
    static const QRegularExpression pattern(
        uR"((KeyPress|KeyRelease) event,[^\n]*\n[^\n]*\n\s*state (0x[0-9a-f]+), keycode \d+ \(keysym 0x[0-9a-f]+, ([^)]+)\))"_s);
    static const QRegularExpression buttons(
        uR"((ButtonPress|ButtonRelease) event,[^\n]*\n[^\n]*\n\s*state 0x[0-9a-f]+, button (\d+))"_s);
    QStringList out;
    const QString text = m_client.output();
    for (auto it = buttons.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out.append((m.captured(1) == u"ButtonPress" ? u"button press "_s : u"button release "_s) + m.captured(2));
    }
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out.append((m.captured(1) == u"KeyPress" ? u"press "_s : u"release "_s) + m.captured(3) + u' ' + m.captured(2));
    }
    return out;
}

} // namespace xdesktop

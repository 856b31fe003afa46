#include "Tobrin/platform/x11/X11EventPoster.h"

#include "Tobrin/platform/InputEvent.h"
#include "Tobrin/platform/OwnEventMarker.h"
#include "Tobrin/platform/x11/DisplayScaling.h"

#include <QByteArray>
#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <cmath>

namespace tobrin::x11 {

namespace {

constexpr std::uint64_t kModifierFlags[]
    = { ModifierFlag::shift, ModifierFlag::control, ModifierFlag::option, ModifierFlag::command };
constexpr int kMediaKeyDown = 0x0A;

} // namespace

X11EventPoster::X11EventPoster(X11Connection &connection, X11Keyboard &keyboard, X11InputSources &inputSources)
    : m_connection(connection)
    , m_keyboard(keyboard)
    , m_inputSources(inputSources)
{
    findTestKeyboards();
    // The input roads select the raw key events on this connection.
    m_listener = connection.addListener([this](XEvent &event) {
        if (event.type == GenericEvent && m_connection.xinputOpcode() == event.xcookie.extension && event.xcookie.data
            && (event.xcookie.evtype == XI_RawKeyPress || event.xcookie.evtype == XI_RawKeyRelease)) {
            const auto *raw = static_cast<const XIRawEvent *>(event.xcookie.data);
            onRawKey(static_cast<unsigned>(raw->detail), event.xcookie.evtype == XI_RawKeyPress, raw->sourceid);
        }
    });
}

X11EventPoster::~X11EventPoster()
{
    releaseAll();
    for (void *device : std::as_const(m_testDevices))
        XCloseDevice(m_connection.display(), static_cast<XDevice *>(device));
    m_connection.removeListener(m_listener);
}

void X11EventPoster::findTestKeyboards()
{
    if (!m_connection.xinputOpcode())
        return;
    int count = 0;
    XIDeviceInfo *devices = XIQueryDevice(m_connection.display(), XIAllDevices, &count);
    for (int i = 0; i < count; ++i) {
        if (devices[i].use == XISlaveKeyboard && QByteArray(devices[i].name).contains("XTEST")) {
            m_testKeyboards.append(devices[i].deviceid);
            if (XDevice *device = XOpenDevice(m_connection.display(), static_cast<XID>(devices[i].deviceid)))
                m_testDevices.append(device);
        }
    }
    if (devices)
        XIFreeDeviceInfo(devices);
}

QSet<unsigned> X11EventPoster::keysHeldOnTestKeyboards() const
{
    QSet<unsigned> held;
    for (void *device : m_testDevices) {
        XDeviceState *state = XQueryDeviceState(m_connection.display(), static_cast<XDevice *>(device));
        if (!state)
            continue;
        const auto *item = reinterpret_cast<const char *>(state->data);
        for (int i = 0; i < state->num_classes; ++i) {
            const auto *inputClass = reinterpret_cast<const XInputClass *>(item);
            if (inputClass->c_class == KeyClass) {
                const auto *keys = reinterpret_cast<const XKeyState *>(inputClass);
                for (unsigned keycode = 0; keycode < 256; ++keycode) {
                    if (keys->keys[keycode / 8] & (1 << (keycode % 8)))
                        held.insert(keycode);
                }
            }
            item += inputClass->length;
        }
        XFreeDeviceState(state);
    }
    return held;
}

void X11EventPoster::endHoldWhenDone()
{
    if (m_downKeys.isEmpty() && m_ourModifiers.isEmpty() && m_restoring.isEmpty())
        m_inputSources.holdRawEvents(false);
}

void X11EventPoster::onRawKey(unsigned keycode, bool down, int sourceDevice)
{
    if (m_connection.ownKeyEvents().take(OwnKeyEvents::held, keycode, down)) {
        if (down && m_restoring.removeOne(keycode))
            endHoldWhenDone();
        return;
    }
    if (!m_testKeyboards.contains(sourceDevice))
        return;
    if (down) {
        m_userHeld.insert(keycode);
        return;
    }
    m_userHeld.remove(keycode);
    // The user let go before the server took the key's press again, so that press would hold it for good.
    if (m_restoring.removeOne(keycode)) {
        fake(keycode, false);
        m_connection.flush();
        endHoldWhenDone();
    }
}

bool X11EventPoster::canCreateKeyboardEvents() const { return m_connection.hasXTest(); }
bool X11EventPoster::canCreateMouseEvents() const { return m_connection.hasXTest(); }

void X11EventPoster::fake(unsigned keycode, bool down, bool noteAsOwn)
{
    // An unmarked event reaches the input roads as the user's, but is never taken for a key the user holds. The
    // program's own windows see the event only while one of them has the keyboard: a note left waiting for them
    // would take the user's next press of that key there for the program's and swallow it.
    std::uint8_t roads = OwnKeyEvents::held;
    if (noteAsOwn) {
        roads = OwnKeyEvents::kAllRoads;
        if (!QGuiApplication::focusWindow())
            roads &= ~std::uint8_t { OwnKeyEvents::local };
    }
    m_connection.ownKeyEvents().note(keycode, down, roads);
    const auto send = [&] { XTestFakeKeyEvent(m_connection.display(), keycode, down ? True : False, CurrentTime); };
    // Only a press can start a grab.
    if (down)
        m_inputSources.withoutGrab(keycode, send);
    else
        send();
}

QList<unsigned> X11EventPoster::modifierKeycodes(std::uint64_t flags, unsigned exceptKeycode) const
{
    QList<unsigned> keycodes;
    for (std::uint64_t flag : kModifierFlags) {
        if (flags & flag) {
            if (const auto keycode = m_keyboard.modifierKeycode(flag); keycode && *keycode != exceptKeycode)
                keycodes.append(*keycode);
        }
    }
    return keycodes;
}

void X11EventPoster::setModifiers(std::uint64_t flags, unsigned exceptKeycode)
{
    QList<unsigned> wanted = modifierKeycodes(flags, exceptKeycode);
    // A modifier the user holds already serves the stroke as it is.
    for (unsigned borrowed : std::as_const(m_borrowed))
        wanted.removeAll(borrowed);
    for (qsizetype i = m_ourModifiers.size() - 1; i >= 0; --i) {
        if (!wanted.contains(m_ourModifiers[i])) {
            fake(m_ourModifiers[i], false);
            m_ourModifiers.removeAt(i);
        }
    }
    for (unsigned keycode : wanted) {
        if (!m_ourModifiers.contains(keycode)) {
            fake(keycode, true);
            m_ourModifiers.append(keycode);
        }
    }
}

bool X11EventPoster::postKeyboardEvent(const SyntheticKeyEvent &event)
{
    if (!m_connection.hasXTest())
        return false;
    const std::optional<unsigned> keycode = m_keyboard.keycodeForMac(event.keyCode);
    if (!keycode)
        return false;
    const bool own = event.userData == kOwnEventMarker;
    Display *dpy = m_connection.display();
    // Each post is one unit: no other client's keys come in between, and a grab of the program's own that a bound
    // key started meanwhile ends first, so that these keys reach the focused window rather than this program.
    XGrabServer(dpy);
    XUngrabKeyboard(dpy, CurrentTime);
    // The user's other modifiers held through XTest are let go for exactly the press and come back with it. Inside
    // the server grab a release of the user's while such a key is up cannot slip in (it would be dropped, the key
    // being up already, and the key pressed again would stay down for good). For the same reason a modifier the
    // stroke needs and the user holds is left alone. Keys held on a real keyboard stay as they are: no synthesised
    // release lets them go.
    QList<unsigned> lifted;
    if (event.down) {
        const QList<unsigned> wanted = modifierKeycodes(event.flags, *keycode);
        QList<unsigned> others;
        // Right after a bound press that came with no modifier held, there is nothing to read.
        const QList<unsigned> heldNow
            = m_inputSources.pressHeldNoModifiers() ? QList<unsigned>() : m_keyboard.heldModifierKeycodes();
        for (unsigned held : heldNow) {
            if (held == *keycode || m_ourModifiers.contains(held) || m_borrowed.contains(held))
                continue;
            if (wanted.contains(held))
                m_borrowed.append(held);
            else
                others.append(held);
        }
        if (!others.isEmpty()) {
            // The user's keys are followed from here until those given back are reported; what the XTest keyboards
            // hold already is read after that.
            m_inputSources.holdRawEvents(true);
            m_userHeld = keysHeldOnTestKeyboards();
            for (unsigned held : std::as_const(others)) {
                if (m_userHeld.contains(held))
                    lifted.append(held);
            }
        }
        for (unsigned held : std::as_const(lifted))
            fake(held, false);
    }
    setModifiers(event.flags, *keycode);
    fake(*keycode, event.down, own);
    pressAgain(lifted);
    if (event.down) {
        if (!m_downKeys.contains(*keycode))
            m_downKeys.append(*keycode);
    } else {
        m_downKeys.removeAll(*keycode);
        if (m_downKeys.isEmpty())
            queueReleaseAll();
    }
    XUngrabServer(dpy);
    m_connection.flush();
    endHoldWhenDone();
    return true;
}

void X11EventPoster::releaseAll()
{
    queueReleaseAll();
    m_connection.flush();
}

void X11EventPoster::queueReleaseAll()
{
    for (unsigned keycode : std::as_const(m_downKeys))
        fake(keycode, false);
    m_downKeys.clear();
    m_borrowed.clear();
    setModifiers(0, 0);
}

void X11EventPoster::pressAgain(const QList<unsigned> &keycodes)
{
    for (unsigned held : keycodes) {
        if (m_userHeld.contains(held)) {
            fake(held, true);
            m_restoring.append(held);
        }
    }
}

bool X11EventPoster::postSystemDefinedEvent(const SystemDefinedKeyEvent &event)
{
    if (!m_connection.hasXTest() || event.subtype != kMediaKeySubtype)
        return false;
    const auto data1 = static_cast<std::uint64_t>(event.data1);
    const int keyType = static_cast<int>((data1 >> 16) & 0xFFFF);
    const bool down = ((data1 >> 8) & 0xFF) == kMediaKeyDown;
    const std::optional<unsigned> keycode = m_keyboard.keycodeForMediaKeyType(keyType);
    if (!keycode)
        return false;
    // Noted like every other key the program makes, so that a bound key whose media key this is does not run too.
    fake(*keycode, down);
    m_connection.flush();
    return true;
}

bool X11EventPoster::postMouseEvent(const SyntheticMouseEvent &event)
{
    if (!m_connection.hasXTest())
        return false;
    Display *dpy = m_connection.display();
    // The point comes in the toolkit's units, like the pointer's location it was taken from.
    const QPoint at = DisplayScaling::toPixels(QPointF(event.x, event.y));
    XTestFakeMotionEvent(dpy, DefaultScreen(dpy), at.x(), at.y(), CurrentTime);
    const unsigned button = event.button == 0 ? Button1 : Button3;
    const bool down = event.type == MouseEventType::rightMouseDown;
    XTestFakeButtonEvent(dpy, button, down ? True : False, CurrentTime);
    m_connection.flush();
    return true;
}

} // namespace tobrin::x11

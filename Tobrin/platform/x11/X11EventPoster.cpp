#include "Tobrin/platform/x11/X11EventPoster.h"

#include "Tobrin/platform/InputEvent.h"
#include "Tobrin/platform/OwnEventMarker.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <cmath>

namespace tobrin::x11 {

namespace {

constexpr std::uint64_t kModifierFlags[]
    = { ModifierFlag::shift, ModifierFlag::control, ModifierFlag::option, ModifierFlag::command };
constexpr int kMediaKeyDown = 0x0A;

} // namespace

X11EventPoster::X11EventPoster(X11Connection &connection, X11Keyboard &keyboard)
    : m_connection(connection)
    , m_keyboard(keyboard)
{
}

X11EventPoster::~X11EventPoster() { releaseAll(); }

bool X11EventPoster::canCreateKeyboardEvents() const { return m_connection.hasXTest(); }
bool X11EventPoster::canCreateMouseEvents() const { return m_connection.hasXTest(); }

void X11EventPoster::fake(unsigned keycode, bool down, bool noteAsOwn)
{
    if (noteAsOwn)
        m_connection.ownKeyEvents().note(keycode, down);
    XTestFakeKeyEvent(m_connection.display(), keycode, down ? True : False, CurrentTime);
}

void X11EventPoster::setModifiers(std::uint64_t flags, unsigned exceptKeycode)
{
    QList<unsigned> wanted;
    for (std::uint64_t flag : kModifierFlags) {
        if (flags & flag) {
            if (const auto keycode = m_keyboard.modifierKeycode(flag); keycode && *keycode != exceptKeycode)
                wanted.append(*keycode);
        }
    }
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
    if (event.down && m_downKeys.isEmpty() && m_ourModifiers.isEmpty()) {
        m_userModifiers = m_keyboard.heldModifierKeycodes();
        m_userModifiers.removeAll(*keycode);
        for (unsigned held : m_userModifiers)
            fake(held, false);
    }
    setModifiers(event.flags, *keycode);
    fake(*keycode, event.down, own);
    if (event.down) {
        if (!m_downKeys.contains(*keycode))
            m_downKeys.append(*keycode);
    } else {
        m_downKeys.removeAll(*keycode);
        if (m_downKeys.isEmpty())
            releaseAll();
    }
    m_connection.flush();
    return true;
}

void X11EventPoster::releaseAll()
{
    for (unsigned keycode : std::as_const(m_downKeys))
        fake(keycode, false);
    m_downKeys.clear();
    setModifiers(0, 0);
    for (unsigned held : std::as_const(m_userModifiers))
        fake(held, true);
    m_userModifiers.clear();
    m_connection.flush();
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
    // Judged like a hardware key by the program's own roads, as the system's would be.
    fake(*keycode, down, false);
    m_connection.flush();
    return true;
}

bool X11EventPoster::postMouseEvent(const SyntheticMouseEvent &event)
{
    if (!m_connection.hasXTest())
        return false;
    Display *dpy = m_connection.display();
    const int x = static_cast<int>(std::lround(event.x));
    const int y = static_cast<int>(std::lround(event.y));
    XTestFakeMotionEvent(dpy, DefaultScreen(dpy), x, y, CurrentTime);
    const unsigned button = event.button == 0 ? Button1 : Button3;
    const bool down = event.type == MouseEventType::rightMouseDown;
    XTestFakeButtonEvent(dpy, button, down ? True : False, CurrentTime);
    m_connection.flush();
    return true;
}

} // namespace tobrin::x11

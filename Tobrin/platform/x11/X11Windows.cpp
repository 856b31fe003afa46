#include "Tobrin/platform/x11/X11Windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>
#include <algorithm>
#include <unistd.h>

namespace tobrin::x11 {

namespace {

// Requests sent as a pager would, so the window manager does not treat them as an application stealing focus.
constexpr long kSourcePager = 2;
constexpr long kStateRemove = 0;
constexpr long kStateAdd = 1;

} // namespace

X11Windows::X11Windows(X11Connection &connection)
    : m_connection(connection)
{
}

XId X11Windows::activeWindow()
{
    return m_connection.cardinal(m_connection.root(), m_connection.atom("_NET_ACTIVE_WINDOW"), XA_WINDOW).value_or(0);
}

QList<XId> X11Windows::stackingFrontToBack()
{
    QList<XId> windows
        = m_connection.cardinals(m_connection.root(), m_connection.atom("_NET_CLIENT_LIST_STACKING"), XA_WINDOW);
    std::reverse(windows.begin(), windows.end());
    return windows;
}

std::int64_t X11Windows::processOf(XId window)
{
    // Any client may write any number into _NET_WM_PID; the server knows which process made the window.
    if (m_connection.hasClientIds()) {
        XResClientIdSpec spec { window, XRES_CLIENT_ID_PID_MASK };
        long count = 0;
        XResClientIdValue *values = nullptr;
        std::int64_t pid = 0;
        if (XResQueryClientIds(m_connection.display(), 1, &spec, &count, &values) == Success) {
            for (long i = 0; i < count; ++i) {
                if (XResGetClientIdType(&values[i]) == XRES_CLIENT_ID_PID)
                    pid = std::max<std::int64_t>(0, XResGetClientPid(&values[i]));
            }
            XResClientIdsDestroy(count, values);
        }
        // A client from another machine has no process here.
        return pid;
    }
    if (!isFromThisMachine(window))
        return 0;
    return static_cast<std::int64_t>(
        m_connection.cardinal(window, m_connection.atom("_NET_WM_PID"), XA_CARDINAL).value_or(0));
}

bool X11Windows::isFromThisMachine(XId window)
{
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0)
        return false;
    const QByteArray machine = m_connection.bytes(window, XA_WM_CLIENT_MACHINE, XA_STRING);
    return !machine.isEmpty() && machine == QByteArray(host);
}

QString X11Windows::classOf(XId window)
{
    // "instance\0class\0"
    const QList<QByteArray> parts = m_connection.bytes(window, XA_WM_CLASS, XA_STRING).split('\0');
    return parts.size() >= 2 ? QString::fromLocal8Bit(parts[1]) : QString();
}

QString X11Windows::instanceNameOf(XId window)
{
    const QList<QByteArray> parts = m_connection.bytes(window, XA_WM_CLASS, XA_STRING).split('\0');
    return parts.isEmpty() ? QString() : QString::fromLocal8Bit(parts[0]);
}

QStringList X11Windows::declaredApplicationIds(XId window)
{
    QStringList ids;
    const XId utf8 = m_connection.atom("UTF8_STRING");
    for (const char *property : { "_GTK_APPLICATION_ID", "_KDE_NET_WM_DESKTOP_FILE" }) {
        const QByteArray id = m_connection.bytes(window, m_connection.atom(property), utf8);
        if (!id.isEmpty())
            ids.append(QString::fromUtf8(id));
    }
    return ids;
}

X11Windows::Extents X11Windows::extentsOf(XId window)
{
    const QList<XId> values = m_connection.cardinals(window, m_connection.atom("_NET_FRAME_EXTENTS"), XA_CARDINAL, 4);
    if (values.size() != 4)
        return {};
    return { static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
        static_cast<int>(values[3]) };
}

std::optional<QRect> X11Windows::frameOf(XId window)
{
    Display *dpy = m_connection.display();
    XWindowAttributes attributes {};
    if (!XGetWindowAttributes(dpy, window, &attributes))
        return std::nullopt;
    int x = 0, y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(dpy, window, m_connection.root(), 0, 0, &x, &y, &child))
        return std::nullopt;
    const Extents e = extentsOf(window);
    return QRect(x - e.left, y - e.top, attributes.width + e.left + e.right, attributes.height + e.top + e.bottom);
}

bool X11Windows::isViewable(XId window)
{
    XWindowAttributes attributes {};
    return XGetWindowAttributes(m_connection.display(), window, &attributes) && attributes.map_state == IsViewable;
}

bool X11Windows::hasState(XId window, const char *state)
{
    return m_connection.cardinals(window, m_connection.atom("_NET_WM_STATE"), XA_ATOM)
        .contains(m_connection.atom(state));
}

bool X11Windows::hasType(XId window, const char *type)
{
    return m_connection.cardinals(window, m_connection.atom("_NET_WM_WINDOW_TYPE"), XA_ATOM)
        .contains(m_connection.atom(type));
}

bool X11Windows::activate(XId window)
{
    if (!frameOf(window))
        return false;
    m_connection.sendRootMessage(
        window, m_connection.atom("_NET_ACTIVE_WINDOW"), { kSourcePager, CurrentTime, 0, 0, 0 });
    return true;
}

bool X11Windows::moveFrameTo(XId window, QPoint topLeft)
{
    if (!frameOf(window))
        return false;
    // North-west gravity: the position is the frame's top-left corner. Flags: x and y given, source pager.
    const long flags = NorthWestGravity | (1L << 8) | (1L << 9) | (kSourcePager << 12);
    m_connection.sendRootMessage(
        window, m_connection.atom("_NET_MOVERESIZE_WINDOW"), { flags, topLeft.x(), topLeft.y(), 0, 0 });
    return true;
}

bool X11Windows::resizeFrameTo(XId window, QSize size)
{
    if (!frameOf(window))
        return false;
    // The request names the client's size; the frame adds its decorations.
    const Extents e = extentsOf(window);
    const long width = std::max(1, size.width() - e.left - e.right);
    const long height = std::max(1, size.height() - e.top - e.bottom);
    const long flags = NorthWestGravity | (1L << 10) | (1L << 11) | (kSourcePager << 12);
    m_connection.sendRootMessage(window, m_connection.atom("_NET_MOVERESIZE_WINDOW"), { flags, 0, 0, width, height });
    return true;
}

bool X11Windows::setState(XId window, const char *state, bool on)
{
    if (!frameOf(window))
        return false;
    m_connection.sendRootMessage(window, m_connection.atom("_NET_WM_STATE"),
        { on ? kStateAdd : kStateRemove, static_cast<long>(m_connection.atom(state)), 0, kSourcePager, 0 });
    return true;
}

bool X11Windows::minimize(XId window)
{
    Display *dpy = m_connection.display();
    if (!frameOf(window))
        return false;
    const bool sent = XIconifyWindow(dpy, window, DefaultScreen(dpy)) != 0;
    m_connection.flush();
    return sent;
}

} // namespace tobrin::x11

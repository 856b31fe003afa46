/*
 * Reads what the window manager publishes on the root window, reads single windows as a batch of
 * one, and sends requests to the window manager. Each request first reads the window's frame and
 * gives up when there is none. A true result means that the request was sent, not that the window
 * manager obeyed, so the effect shows only in a later reading.
 */
#include "Tobrin/platform/x11/X11Windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>

namespace tobrin::x11 {

namespace {

// Requests sent as a pager would, so the window manager does not treat them as an application stealing focus.
constexpr long kSourcePager = 2;
constexpr long kStateRemove = 0;
constexpr long kStateAdd = 1;

} // namespace

X11Windows::X11Windows(X11Connection &connection)
    : m_connection(connection)
    , m_batch(connection)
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
    // The property lists the windows from bottom to top.
    std::reverse(windows.begin(), windows.end());
    return windows;
}

std::vector<X11WindowFacts> X11Windows::read(std::span<const XId> windows, std::uint8_t parts)
{
    return m_batch.read(windows, parts);
}

X11WindowFacts X11Windows::readOne(XId window, std::uint8_t parts)
{
    // The batch returns one entry for each window asked for, even a gone one, so there is a first
    // entry to take.
    return m_batch.read(std::span(&window, 1), parts).front();
}

std::int64_t X11Windows::processOf(XId window) { return readOne(window, X11WindowBatch::owner).processIdentifier; }

std::optional<QRect> X11Windows::frameOf(XId window) { return readOne(window, X11WindowBatch::placement).frame; }

// No parts are needed, because the attributes are read in any case.
bool X11Windows::isViewable(XId window) { return readOne(window, 0).viewable; }

bool X11Windows::hasState(XId window, const char *state)
{
    return readOne(window, X11WindowBatch::placement).states.contains(m_connection.atom(state));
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
    const X11WindowFacts facts = readOne(window, X11WindowBatch::placement);
    if (!facts.frame)
        return false;
    // The request names the client's size; the frame adds its decorations.
    const QMargins &e = facts.frameExtents;
    // A frame of 810 by 635 with margins of 5 left, 5 right, 30 top and 5 bottom asks for a client
    // of 800 by 600. An X window cannot have a zero size, so the smallest request is 1.
    const long width = std::max(1, size.width() - e.left() - e.right());
    const long height = std::max(1, size.height() - e.top() - e.bottom());
    // Bits 10 and 11 mark width and height as given; x and y are not marked, so their zeros do not
    // move the window.
    const long flags = NorthWestGravity | (1L << 10) | (1L << 11) | (kSourcePager << 12);
    m_connection.sendRootMessage(window, m_connection.atom("_NET_MOVERESIZE_WINDOW"), { flags, 0, 0, width, height });
    return true;
}

bool X11Windows::setState(XId window, const char *state, bool on)
{
    if (!frameOf(window))
        return false;
    // The third value could name a second state to change along with the first; 0 names none.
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
    // XIconifyWindow leaves its message in Xlib's buffer; the flush sends it now.
    m_connection.flush();
    return sent;
}

} // namespace tobrin::x11

/*
 * Reads the attributes, placement, owner and naming of many windows through xcb, on the same
 * connection Xlib uses. One loop sends the requests and keeps their cookies by window index; a
 * second loop takes the replies and turns them into facts. Both loops branch on the same flags,
 * because a reply can be awaited only where its request was sent. The owner comes from the server
 * when it can name its clients, and otherwise from properties of the window itself.
 */
#include "Tobrin/platform/x11/X11WindowBatch.h"

#include <QHash>

#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <unistd.h>
#include <xcb/res.h>
#include <xcb/xcb.h>

namespace tobrin::x11 {

namespace {

// xcb hands over replies as malloc'd memory, so they are released with free and not delete.
struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

// Waits for one reply; an error (the window is gone) gives none.
template <typename T, typename Cookie, typename Fetch> Reply<T> take(xcb_connection_t *c, Fetch fetch, Cookie cookie)
{
    // The error is the caller's to free, like the reply; a failed request yields a null reply,
    // which the users of the result test for.
    xcb_generic_error_t *error = nullptr;
    Reply<T> reply(fetch(c, cookie, &error));
    std::free(error);
    return reply;
}

Reply<xcb_get_property_reply_t> takeProperty(xcb_connection_t *c, xcb_get_property_cookie_t cookie)
{
    return take<xcb_get_property_reply_t>(c, xcb_get_property_reply, cookie);
}

// Format-32 items of the type asked for; empty otherwise.
QList<XId> itemsOf(const xcb_get_property_reply_t *reply, XId type)
{
    QList<XId> values;
    // A missing property has format 0, and one of another type reports that type, so both come out
    // empty.
    if (!reply || reply->type != type || reply->format != 32)
        return values;
    const auto *items = static_cast<const std::uint32_t *>(xcb_get_property_value(reply));
    values.reserve(static_cast<qsizetype>(reply->value_len));
    for (std::uint32_t i = 0; i < reply->value_len; ++i)
        values.append(items[i]);
    return values;
}

QByteArray bytesOf(const xcb_get_property_reply_t *reply)
{
    if (!reply || reply->format != 8)
        return {};
    // The length is passed explicitly, so zero bytes inside the value are kept; splitting WM_CLASS
    // relies on them.
    return QByteArray(
        static_cast<const char *>(xcb_get_property_value(reply)), static_cast<qsizetype>(reply->value_len));
}

// The process of each client the server names, by the client's resource base (the high bits of its windows).
QHash<std::uint32_t, std::int64_t> processesByClient(const xcb_res_query_client_ids_reply_t *reply)
{
    QHash<std::uint32_t, std::int64_t> processes;
    if (!reply)
        return processes;
    // Entries can differ in length, so only the iterator's own step function finds the next one.
    for (auto it = xcb_res_query_client_ids_ids_iterator(reply); it.rem > 0; xcb_res_client_id_value_next(&it)) {
        if ((it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) == 0)
            continue;
        // A process id is one 32-bit value. An entry of another length gives -1, which the clamp
        // below stores as 0, meaning unknown; a value of 4321 is stored as it is.
        const bool whole = xcb_res_client_id_value_value_length(it.data) == 1;
        const auto value = whole ? static_cast<std::int32_t>(*xcb_res_client_id_value_value(it.data)) : -1;
        processes.insert(it.data->spec.client, std::max<std::int64_t>(0, value));
    }
    return processes;
}

QByteArray hostName()
{
    // One byte less than the array is offered, so the name ends in a zero even when it is cut off.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0)
        return {};
    return QByteArray(host);
}

// Property lengths in 32-bit units, as the server counts them.
constexpr std::uint32_t kListLength = 1024;
// 4096 units are 16384 bytes; longer text is cut there.
constexpr std::uint32_t kTextLength = 4096;

// The pending requests of one window. Cookies of parts not asked for stay zero and must not be
// waited on.
struct Cookies {
    xcb_get_window_attributes_cookie_t attributes {};
    xcb_get_geometry_cookie_t geometry {};
    xcb_translate_coordinates_cookie_t position {};
    xcb_get_property_cookie_t states {}, types {}, extents {};
    xcb_get_property_cookie_t machine {}, pid {};
    xcb_get_property_cookie_t wmClass {}, gtkId {}, kdeId {};
};

} // namespace

QString X11WindowFacts::className() const
{
    // The bytes xterm, zero, XTerm, zero split into xterm, XTerm and an empty part, so the class
    // is the second; without a zero byte there is no class.
    const QList<QByteArray> parts = wmClass.split('\0');
    return parts.size() >= 2 ? QString::fromLocal8Bit(parts[1]) : QString();
}

QString X11WindowFacts::instanceName() const
{
    const QList<QByteArray> parts = wmClass.split('\0');
    return parts.isEmpty() ? QString() : QString::fromLocal8Bit(parts[0]);
}

X11WindowBatch::X11WindowBatch(X11Connection &connection)
    : m_connection(connection)
{
}

std::vector<X11WindowFacts> X11WindowBatch::read(std::span<const XId> windows, std::uint8_t parts)
{
    std::vector<X11WindowFacts> facts(windows.size());
    if (windows.empty())
        return facts;
    const bool placementAsked = (parts & placement) != 0;
    const bool ownerAsked = (parts & owner) != 0;
    const bool namingAsked = (parts & naming) != 0;
    const bool serverNamesClients = m_connection.hasClientIds();
    // Atoms first: naming one for the first time is a round trip of its own.
    const XId stateAtom = m_connection.atom("_NET_WM_STATE");
    const XId typeAtom = m_connection.atom("_NET_WM_WINDOW_TYPE");
    const XId extentsAtom = m_connection.atom("_NET_FRAME_EXTENTS");
    const XId pidAtom = m_connection.atom("_NET_WM_PID");
    const XId utf8 = m_connection.atom("UTF8_STRING");
    const XId gtkIdAtom = m_connection.atom("_GTK_APPLICATION_ID");
    const XId kdeIdAtom = m_connection.atom("_KDE_NET_WM_DESKTOP_FILE");
    const auto root = static_cast<xcb_window_t>(m_connection.root());

    // Xlib's queued requests go first, so that the replies answer the state they leave.
    m_connection.flush();
    xcb_connection_t *c = XGetXCBConnection(m_connection.display());
    auto property = [c](xcb_window_t window, XId name, XId type, std::uint32_t length) {
        return xcb_get_property(c, 0, window, static_cast<xcb_atom_t>(name), static_cast<xcb_atom_t>(type), 0, length);
    };
    // The server names the clients of all the windows in one reply.
    xcb_res_query_client_ids_cookie_t clientIds {};
    if (ownerAsked && serverNamesClients) {
        std::vector<xcb_res_client_id_spec_t> specs;
        specs.reserve(windows.size());
        for (const XId window : windows)
            specs.push_back({ static_cast<std::uint32_t>(window), XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID });
        clientIds = xcb_res_query_client_ids(c, static_cast<std::uint32_t>(specs.size()), specs.data());
    }
    std::vector<Cookies> cookies(windows.size());
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const auto window = static_cast<xcb_window_t>(windows[i]);
        Cookies &k = cookies[i];
        // Sent whatever the parts, so that a reading with parts 0 still tells whether the window
        // exists and is viewable.
        k.attributes = xcb_get_window_attributes(c, window);
        if (placementAsked) {
            k.geometry = xcb_get_geometry(c, window);
            // Geometry is relative to the parent, which is usually the decoration window once the
            // window manager has reparented the client, so the origin is translated to the root
            // instead.
            k.position = xcb_translate_coordinates(c, window, root, 0, 0);
            k.states = property(window, stateAtom, XA_ATOM, kListLength);
            k.types = property(window, typeAtom, XA_ATOM, kListLength);
            k.extents = property(window, extentsAtom, XA_CARDINAL, 4);
        }
        if (ownerAsked && !serverNamesClients) {
            k.machine = property(window, XA_WM_CLIENT_MACHINE, XA_STRING, kTextLength);
            k.pid = property(window, pidAtom, XA_CARDINAL, 1);
        }
        if (namingAsked) {
            k.wmClass = property(window, XA_WM_CLASS, XA_STRING, kTextLength);
            k.gtkId = property(window, gtkIdAtom, utf8, kTextLength);
            k.kdeId = property(window, kdeIdAtom, utf8, kTextLength);
        }
    }

    const QByteArray host = ownerAsked && !serverNamesClients ? hostName() : QByteArray();
    const QHash<std::uint32_t, std::int64_t> processes = ownerAsked && serverNamesClients
        ? processesByClient(take<xcb_res_query_client_ids_reply_t>(c, xcb_res_query_client_ids_reply, clientIds).get())
        : QHash<std::uint32_t, std::int64_t>();
    // The mask covers the bits a client chooses itself; the others name the client. With a mask of
    // 0x1fffff, window 0x3a00007 belongs to client 0x3a00000.
    const std::uint32_t clientBits = ~xcb_get_setup(c)->resource_id_mask;
    // Every reply is collected, also those of a window found gone, so none is left waiting in the connection.
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const Cookies &k = cookies[i];
        X11WindowFacts &f = facts[i];
        f.window = windows[i];
        const auto attributes
            = take<xcb_get_window_attributes_reply_t>(c, xcb_get_window_attributes_reply, k.attributes);
        f.exists = attributes != nullptr;
        f.viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        if (placementAsked) {
            const auto geometry = take<xcb_get_geometry_reply_t>(c, xcb_get_geometry_reply, k.geometry);
            const auto position
                = take<xcb_translate_coordinates_reply_t>(c, xcb_translate_coordinates_reply, k.position);
            const auto states = takeProperty(c, k.states);
            const auto types = takeProperty(c, k.types);
            const auto extents = takeProperty(c, k.extents);
            if (f.exists) {
                f.states = itemsOf(states.get(), XA_ATOM);
                f.types = itemsOf(types.get(), XA_ATOM);
            }
            const QList<XId> e = itemsOf(extents.get(), XA_CARDINAL);
            // The property lists left, right, top, bottom while QMargins takes left, top, right,
            // bottom, hence the order of the indexes. Anything but four values leaves the margins
            // at zero.
            if (f.exists && e.size() == 4)
                f.frameExtents = QMargins(
                    static_cast<int>(e[0]), static_cast<int>(e[2]), static_cast<int>(e[1]), static_cast<int>(e[3]));
            // Each reply is tested by itself, since the window can vanish between two requests. A
            // client of 800 by 600 at 105,130 with margins of 5 left, 30 top, 5 right and 5 bottom
            // gives a frame of 810 by 635 at 100,100.
            if (f.exists && geometry && position && position->same_screen)
                f.frame = QRect(position->dst_x, position->dst_y, geometry->width, geometry->height)
                              .marginsAdded(f.frameExtents);
        }
        // A client absent from the server's reply, or a query that failed altogether, gives 0; the
        // window's own claim is not consulted in this branch.
        if (ownerAsked && serverNamesClients) {
            // A client from another machine has no process here.
            if (f.exists)
                f.processIdentifier = processes.value(static_cast<std::uint32_t>(f.window) & clientBits, 0);
        } else if (ownerAsked) {
            const auto machine = takeProperty(c, k.machine);
            const auto pid = takeProperty(c, k.pid);
            // Any client may write any number into _NET_WM_PID; only a window of this machine's is believed.
            const QByteArray from = bytesOf(machine.get());
            const QList<XId> claimed = itemsOf(pid.get(), XA_CARDINAL);
            // Without the test for an empty host, a failed host name lookup would equal a missing
            // WM_CLIENT_MACHINE and the claim would be accepted.
            if (f.exists && !host.isEmpty() && from == host && !claimed.isEmpty()) {
                f.processIdentifier = static_cast<std::int64_t>(claimed.first());
                f.processClaimed = true;
            }
        }
        if (namingAsked) {
            const auto wmClass = takeProperty(c, k.wmClass);
            const auto gtkId = takeProperty(c, k.gtkId);
            const auto kdeId = takeProperty(c, k.kdeId);
            if (f.exists) {
                f.wmClass = bytesOf(wmClass.get());
                // Equal ids are not merged: a window that sets both properties to one id lists it
                // twice.
                for (const auto &id : { bytesOf(gtkId.get()), bytesOf(kdeId.get()) }) {
                    if (!id.isEmpty())
                        f.declaredApplicationIds.append(QString::fromUtf8(id));
                }
            }
        }
    }
    return facts;
}

} // namespace tobrin::x11

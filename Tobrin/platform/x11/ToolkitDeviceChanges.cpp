#include "Tobrin/platform/x11/ToolkitDeviceChanges.h"

#include "Tobrin/platform/x11/ToolkitRequest.h"
#include "Tobrin/platform/x11/X11Connection.h"

#include <QCoreApplication>

#include <X11/extensions/XI2proto.h>
#include <X11/extensions/XInput2.h>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace tobrin::x11 {

namespace {

constexpr std::uint32_t kDeviceChanged = 1u << XI_DeviceChanged;

// Known by name; its numbers are asked of the toolkit's connection.
xcb_extension_t s_xinput { "XInputExtension", 0 };

// One device's mask in a selection; every mask here fits one 4-byte unit.
struct Mask {
    xXIEventMask head;
    std::uint32_t bits;
};
static_assert(sizeof(Mask) == 8);

// The mask the connection selected on the window for every device, if any.
std::uint32_t selectedForEveryDevice(xcb_connection_t *connection, std::uint8_t opcode, std::uint32_t window)
{
    xXIGetSelectedEventsReq request {};
    request.ReqType = X_XIGetSelectedEvents;
    request.win = window;
    const ToolkitReply reply = askToolkit(connection, opcode, &request, sz_xXIGetSelectedEventsReq);
    if (!reply)
        return 0;
    const auto *head = static_cast<const xXIGetSelectedEventsReply *>(reply.get());
    const auto *at = static_cast<const unsigned char *>(reply.get()) + sz_xXIGetSelectedEventsReply;
    const unsigned char *end = at + std::size_t { head->length } * 4;
    for (unsigned i = 0; i < head->num_masks && at + sizeof(xXIEventMask) <= end; ++i) {
        xXIEventMask mask;
        std::memcpy(&mask, at, sizeof mask);
        at += sizeof mask;
        const std::size_t bytes = std::size_t { mask.mask_len } * 4;
        if (at + bytes > end)
            break;
        if (mask.deviceid == XIAllDevices && bytes >= sizeof(std::uint32_t)) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, at, sizeof bits);
            // Events past the first 32 are not the toolkit's: left out rather than cut.
            return bytes == sizeof bits ? bits : 0;
        }
        at += bytes;
    }
    return 0;
}

// The pointers, master, attached and floating: the devices whose changes the toolkit follows. Device numbers are the
// server's, so any connection may ask.
QList<std::uint16_t> pointerDevices(Display *display)
{
    QList<std::uint16_t> pointers;
    int count = 0;
    XIDeviceInfo *devices = XIQueryDevice(display, XIAllDevices, &count);
    for (int i = 0; i < count; ++i) {
        const int use = devices[i].use;
        if (use == XIMasterPointer || use == XISlavePointer || use == XIFloatingSlave)
            pointers.append(static_cast<std::uint16_t>(devices[i].deviceid));
    }
    if (devices)
        XIFreeDeviceInfo(devices);
    return pointers;
}

} // namespace

ToolkitDeviceChanges::ToolkitDeviceChanges(X11Connection &connection)
    : m_connection(connection)
{
    xcb_connection_t *toolkit = toolkitConnection();
    if (!toolkit)
        return;
    const xcb_query_extension_reply_t *xinput = xcb_get_extension_data(toolkit, &s_xinput);
    if (!xinput || !xinput->present)
        return;
    const std::uint32_t root = xcb_setup_roots_iterator(xcb_get_setup(toolkit)).data->root;
    const std::uint32_t toolkitMask = selectedForEveryDevice(toolkit, xinput->major_opcode, root);
    if (!(toolkitMask & kDeviceChanged))
        return;
    m_toolkit = toolkit;
    m_xiOpcode = xinput->major_opcode;
    m_root = root;
    m_toolkitMask = toolkitMask;
    select(false);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

ToolkitDeviceChanges::~ToolkitDeviceChanges()
{
    if (!m_toolkit)
        return;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    select(true);
}

bool ToolkitDeviceChanges::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_ge_generic_event_t *>(message);
    // A device came or went (or changed its use): the toolkit reads the devices anew, and so does this.
    if ((event->response_type & 0x7f) == XCB_GE_GENERIC && event->extension == m_xiOpcode
        && event->event_type == XI_HierarchyChanged)
        select(false);
    return false;
}

void ToolkitDeviceChanges::select(bool restore)
{
    const QList<std::uint16_t> pointers = restore ? QList<std::uint16_t> {} : pointerDevices(m_connection.display());
    std::vector<Mask> masks;
    masks.push_back({ { XIAllDevices, 1 }, restore ? m_toolkitMask : m_toolkitMask & ~kDeviceChanged });
    for (std::uint16_t device : pointers)
        masks.push_back({ { device, 1 }, kDeviceChanged });
    // A device that is gone or no longer a pointer is heard no more; its number may come back as a keyboard.
    for (std::uint16_t device : std::as_const(m_pointers)) {
        if (!pointers.contains(device))
            masks.push_back({ { device, 1 }, 0 });
    }
    xXISelectEventsReq head {};
    head.ReqType = X_XISelectEvents;
    head.win = m_root;
    head.num_masks = static_cast<std::uint16_t>(masks.size());
    std::vector<unsigned char> request(sz_xXISelectEventsReq + masks.size() * sizeof(Mask));
    std::memcpy(request.data(), &head, sz_xXISelectEventsReq);
    std::memcpy(request.data() + sz_xXISelectEventsReq, masks.data(), masks.size() * sizeof(Mask));
    sendToolkitRequest(m_toolkit, m_xiOpcode, request.data(), request.size());
    xcb_flush(m_toolkit);
    m_pointers = pointers;
}

} // namespace tobrin::x11

#include "Tobrin/platform/x11/ToolkitSelectionRequests.h"

#include "Tobrin/platform/x11/ToolkitRequest.h"

#include <QCoreApplication>

#include <cstdlib>
#include <cstring>
#include <utility>
#include <xcb/xcb.h>

namespace tobrin::x11 {

namespace {

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace

std::unique_ptr<ToolkitSelectionRequests> ToolkitSelectionRequests::watch(Heard heard)
{
    xcb_connection_t *connection = toolkitConnection();
    if (!connection)
        return nullptr;
    const xcb_atom_t clipboard = internAtom(connection, "CLIPBOARD");
    const xcb_atom_t targets = internAtom(connection, "TARGETS");
    const xcb_atom_t timestamp = internAtom(connection, "TIMESTAMP");
    if (clipboard == XCB_ATOM_NONE || targets == XCB_ATOM_NONE || timestamp == XCB_ATOM_NONE)
        return nullptr;
    return std::unique_ptr<ToolkitSelectionRequests>(
        new ToolkitSelectionRequests(clipboard, targets, timestamp, std::move(heard)));
}

std::unique_ptr<ToolkitSelectionRequests> ToolkitSelectionRequests::tellTaking(desktop::DesktopPasteboard &pasteboard)
{
    std::unique_ptr<ToolkitSelectionRequests> requests
        = watch([&pasteboard](PasteboardSelection selection) { pasteboard.heardTaken(selection); });
    pasteboard.setHearsTaking(requests != nullptr);
    return requests;
}

ToolkitSelectionRequests::ToolkitSelectionRequests(
    std::uint32_t clipboard, std::uint32_t targets, std::uint32_t timestamp, Heard heard)
    : m_clipboard(clipboard)
    , m_targets(targets)
    , m_timestamp(timestamp)
    , m_heard(std::move(heard))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

bool ToolkitSelectionRequests::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_SELECTION_REQUEST)
        return false;
    const auto *request = static_cast<const xcb_selection_request_event_t *>(message);
    if (request->target == m_targets || request->target == m_timestamp)
        return false;
    if (request->selection == m_clipboard)
        m_heard(PasteboardSelection::clipboard);
    else if (request->selection == XCB_ATOM_PRIMARY)
        m_heard(PasteboardSelection::primary);
    return false;
}

} // namespace tobrin::x11

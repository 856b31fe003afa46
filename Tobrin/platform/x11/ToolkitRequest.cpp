/*
 * Sends ready-built extension requests on the connection Qt itself uses, so that they act on the
 * toolkit's own selections. One call returns without waiting; the other blocks until the reply or
 * an error arrives.
 */
#include "Tobrin/platform/x11/ToolkitRequest.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace tobrin::x11 {

namespace {

unsigned send(xcb_connection_t *connection, std::uint8_t opcode, const void *request, std::size_t size, bool hasReply)
{
    iovec parts[4] {};
    // xcb uses the two parts before the request.
    parts[2] = { const_cast<void *>(request), size };
    // Without an extension record, xcb takes the opcode as the major one. It writes opcode and
    // length into the request's header, so the buffer must be writable.
    const xcb_protocol_request_t protocol { 1, nullptr, opcode, static_cast<std::uint8_t>(hasReply ? 0 : 1) };
    // Checked, an error goes to the waiting caller instead of the toolkit's event queue.
    return xcb_send_request(connection, hasReply ? XCB_REQUEST_CHECKED : 0, parts + 2, &protocol);
}

} // namespace

xcb_connection_t *toolkitConnection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

void sendToolkitRequest(xcb_connection_t *connection, std::uint8_t opcode, const void *request, std::size_t size)
{
    send(connection, opcode, request, size, false);
}

ToolkitReply askToolkit(xcb_connection_t *connection, std::uint8_t opcode, const void *request, std::size_t size)
{
    const unsigned sequence = send(connection, opcode, request, size, true);
    xcb_generic_error_t *error = nullptr;
    ToolkitReply reply(xcb_wait_for_reply(connection, sequence, &error));
    // After an error the reply is null, which is all the caller learns.
    std::free(error);
    return reply;
}

} // namespace tobrin::x11

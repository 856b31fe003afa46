#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

struct xcb_connection_t;

namespace tobrin::x11 {

// A reply read on the toolkit's connection, freed as xcb allocated it.
struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
using ToolkitReply = std::unique_ptr<void, FreeReply>;

// The toolkit's own connection to the X server; null where the toolkit is not on one.
xcb_connection_t *toolkitConnection();

// Requests of an extension sent on the toolkit's own connection in the protocol's own structures, so that the program
// needs no xcb binding of the extensions the toolkit speaks. The request is filled in apart from its length; its
// minor opcode is in its second byte.
// Sends a request without a reply.
void sendToolkitRequest(xcb_connection_t *connection, std::uint8_t opcode, const void *request, std::size_t size);
// Sends a request and waits for its reply: empty on an error.
ToolkitReply askToolkit(xcb_connection_t *connection, std::uint8_t opcode, const void *request, std::size_t size);

} // namespace tobrin::x11

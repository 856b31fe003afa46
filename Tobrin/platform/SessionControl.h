#pragma once

#include <cstdint>

namespace tobrin {

// Requests to the login session: the events that ask the session manager to end the session by shutting the
// machine down or restarting it.
class SessionControl {
public:
    virtual ~SessionControl() = default;

    // Sends the core-class event with the four-character identifier ("shut", "rest") to the login window,
    // expecting no reply and giving up after 2 s. Blocks up to that long: call it off the main thread. True when
    // the request was handed over; false when it could not be sent or is not available here.
    virtual bool sendLoginWindowEvent(std::uint32_t eventId) = 0;
};

// The four-character code as the event identifier: "shut" is 0x73687574.
constexpr std::uint32_t fourCharCode(const char (&code)[5])
{
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24)
        | (static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16)
        | (static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8)
        | static_cast<std::uint32_t>(static_cast<unsigned char>(code[3]));
}

} // namespace tobrin

#pragma once

#include <cstdint>
#include <optional>

namespace tobrin {

// One synthesised keyboard event: a macOS virtual key code, down or up, the whole flag word it carries and,
// when set, the value written into its source user-data field.
struct SyntheticKeyEvent {
    std::uint16_t keyCode = 0;
    bool down = true;
    std::uint64_t flags = 0;
    std::optional<std::int64_t> userData {};

    friend bool operator==(const SyntheticKeyEvent &, const SyntheticKeyEvent &) = default;
};

// A system-defined event (event type 14) that presses or releases one special key of the keyboard, field by
// field: the first data word holds the key type and the key state, the flag word the same state.
struct SystemDefinedKeyEvent {
    std::int32_t subtype = 8;
    std::int64_t data1 = 0;
    std::int64_t data2 = -1;
    std::uint64_t modifierFlags = 0;
    // Seconds of system uptime when the event was made.
    double timestamp = 0.0;

    friend bool operator==(const SystemDefinedKeyEvent &, const SystemDefinedKeyEvent &) = default;
};

// The mouse-event types the program synthesises, by their system numbers.
enum class MouseEventType : std::uint8_t { rightMouseDown = 3, rightMouseUp = 4 };

// One synthesised mouse event at a point in event coordinates (origin at the top left of the main screen).
struct SyntheticMouseEvent {
    MouseEventType type = MouseEventType::rightMouseDown;
    double x = 0.0;
    double y = 0.0;
    // 0 left, 1 right.
    int button = 1;

    friend bool operator==(const SyntheticMouseEvent &, const SyntheticMouseEvent &) = default;
};

// Puts synthesised input into the system's event stream at the session level, so it reaches whichever
// application is frontmost. Main thread only.
class EventPoster {
public:
    virtual ~EventPoster() = default;

    // Whether keyboard events can be made now; false means every post below would fail.
    virtual bool canCreateKeyboardEvents() const = 0;
    // Posts the event with exactly its flags (replacing any the system would add) and its user data; false when
    // it could not be made or posted.
    virtual bool postKeyboardEvent(const SyntheticKeyEvent &event) = 0;

    // Posts the system-defined event exactly as given; false when it could not be made or posted.
    virtual bool postSystemDefinedEvent(const SystemDefinedKeyEvent &event) = 0;
    // Whether mouse events can be made now; false means every mouse post would fail.
    virtual bool canCreateMouseEvents() const = 0;
    // Posts the mouse event with no event source; false when it could not be made or posted.
    virtual bool postMouseEvent(const SyntheticMouseEvent &event) = 0;
};

} // namespace tobrin

#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace tobrin {

// Reads a key the program's own window received, in the core's terms: the virtual key code of the physical key
// and the characters its symbol gives at the shift level (never control characters; empty for keys without
// one, such as F5 or Return). Main thread only.
class NativeKeyReader {
public:
    struct Reading {
        std::uint16_t keyCode = 0;
        QString characters;
    };

    virtual ~NativeKeyReader() = default;

    // The native scan code and modifier state as the window system reported them; none when the key has no code
    // in the core's key space.
    virtual std::optional<Reading> read(
        std::uint32_t nativeScanCode, std::uint32_t nativeModifiers, bool shift) const = 0;
};

} // namespace tobrin

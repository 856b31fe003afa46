#pragma once

#include <cstdint>

namespace tobrin {

// Written into the source user data of every keyboard event the program synthesises, so the taps let its own
// keys through and its own windows never receive them. The letters "TBRN"; any fixed 32-bit value would do.
constexpr std::int64_t kOwnEventMarker = 0x5442524E;

} // namespace tobrin

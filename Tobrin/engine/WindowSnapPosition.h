#pragma once

#include <cstdint>

namespace tobrin {

// Where a snapped window goes: the left or right half of its screen's visible frame, or all of it.
enum class WindowSnapPosition : std::uint8_t { left, right, maximize };

} // namespace tobrin

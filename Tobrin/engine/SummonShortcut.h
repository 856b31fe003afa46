#pragma once

#include "Tobrin/platform/InputEvent.h"

#include <cstdint>

namespace tobrin {

// The shortcut that brings up the studio window from anywhere: K (on a US layout) with Command and Option.
struct SummonShortcut {
    static constexpr std::uint16_t keyCode = 40;
    static constexpr std::uint64_t flags = ModifierFlag::command | ModifierFlag::option;
};

} // namespace tobrin

#pragma once

#include "Tobrin/studio_keyboard/Rgba.h"

namespace tobrin::keyboard_palette {

// The studio's accent colour.
inline constexpr Rgba mintTeal = rgb(0.0, 0.94, 0.71);
// The warning orange of paused bindings (the standard orange of a dark desktop, as the views' palette has it),
// used at 0.85.
inline constexpr Rgba orange = rgb(1.0, 0.624, 0.039);
inline constexpr double pausedAccentOpacity = 0.85;

inline constexpr Rgba basePlate = rgb(0.08, 0.08, 0.09);

// Typing keys: key tops at rest, hovered and pressed.
inline constexpr Gradient keyTopNormal { rgb(0.20, 0.21, 0.23), rgb(0.13, 0.14, 0.15) };
inline constexpr Gradient keyTopHovered { rgb(0.26, 0.27, 0.30), rgb(0.17, 0.18, 0.20) };
inline constexpr Gradient keyTopPressed { rgb(0.13, 0.14, 0.15), rgb(0.09, 0.10, 0.11) };

// Customizable keys.
inline constexpr Gradient customizedActive { rgb(0.11, 0.27, 0.25), rgb(0.06, 0.16, 0.15) };
inline constexpr Gradient customizedPaused { rgb(0.22, 0.18, 0.12), rgb(0.14, 0.11, 0.08) };
inline constexpr Gradient customizableHovered { rgb(0.18, 0.26, 0.26), rgb(0.12, 0.18, 0.18) };
inline constexpr Gradient customizableIdle { rgb(0.19, 0.21, 0.23), rgb(0.12, 0.14, 0.15) };

// The Touch ID key.
inline constexpr Gradient touchIdNormal { rgb(0.14, 0.14, 0.16), rgb(0.09, 0.09, 0.10) };
inline constexpr Gradient touchIdHovered { rgb(0.18, 0.18, 0.20), rgb(0.12, 0.12, 0.14) };
inline constexpr Gradient touchIdPressed { rgb(0.10, 0.10, 0.11), rgb(0.07, 0.07, 0.08) };

// The chassis and the well.
inline constexpr Rgba chassisTop = rgb(0.16, 0.17, 0.19);
inline constexpr Rgba chassisMiddle = rgb(0.11, 0.12, 0.14);
inline constexpr Rgba chassisBottom = rgb(0.09, 0.10, 0.11);
inline constexpr Rgba wellFill = rgb(0.05, 0.05, 0.06);

} // namespace tobrin::keyboard_palette

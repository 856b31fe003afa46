#pragma once

#include "Tobrin/view_kit/Srgb.h"

// The colours every view shares, in one place. The program is dark, so the system colours are their dark
// appearance.
namespace tobrin::palette {

// The accent of every highlight.
inline constexpr Srgb mintTeal { 0.0, 0.94, 0.71 };

inline constexpr Srgb white { 1.0, 1.0, 1.0 };
inline constexpr Srgb black { 0.0, 0.0, 0.0 };
inline constexpr Srgb clear { 0.0, 0.0, 0.0, 0.0 };
inline constexpr Srgb systemGray { 0.557, 0.557, 0.576 };
inline constexpr Srgb systemOrange { 1.0, 0.624, 0.039 };
inline constexpr Srgb systemRed { 1.0, 0.271, 0.227 };
inline constexpr Srgb systemGreen { 0.188, 0.82, 0.345 };
inline constexpr Srgb systemBlue { 0.039, 0.518, 1.0 };
inline constexpr Srgb systemYellow { 1.0, 0.839, 0.039 };

// Surfaces, darkest first.
inline constexpr Srgb sheetBackground { 0.07, 0.07, 0.08 };
inline constexpr Srgb barBackground { 0.08, 0.08, 0.09 };
inline constexpr Srgb studioBackground { 0.09, 0.09, 0.11 };
inline constexpr Srgb cardBackground { 0.11, 0.11, 0.13 };

// Hairline dividers.
inline constexpr Srgb divider = white.withOpacity(0.08);

// The studio keyboard. Its accent is the views' mint teal; paused bindings use the system orange at 0.85.
namespace keyboard {

inline constexpr double pausedAccentOpacity = 0.85;

inline constexpr Srgb basePlate { 0.08, 0.08, 0.09 };

// Typing keys: key tops at rest, hovered and pressed.
inline constexpr Gradient keyTopNormal { { 0.20, 0.21, 0.23 }, { 0.13, 0.14, 0.15 } };
inline constexpr Gradient keyTopHovered { { 0.26, 0.27, 0.30 }, { 0.17, 0.18, 0.20 } };
inline constexpr Gradient keyTopPressed { { 0.13, 0.14, 0.15 }, { 0.09, 0.10, 0.11 } };

// Customizable keys.
inline constexpr Gradient customizedActive { { 0.11, 0.27, 0.25 }, { 0.06, 0.16, 0.15 } };
inline constexpr Gradient customizedPaused { { 0.22, 0.18, 0.12 }, { 0.14, 0.11, 0.08 } };
inline constexpr Gradient customizableHovered { { 0.18, 0.26, 0.26 }, { 0.12, 0.18, 0.18 } };
inline constexpr Gradient customizableIdle { { 0.19, 0.21, 0.23 }, { 0.12, 0.14, 0.15 } };

// The Touch ID key.
inline constexpr Gradient touchIdNormal { { 0.14, 0.14, 0.16 }, { 0.09, 0.09, 0.10 } };
inline constexpr Gradient touchIdHovered { { 0.18, 0.18, 0.20 }, { 0.12, 0.12, 0.14 } };
inline constexpr Gradient touchIdPressed { { 0.10, 0.10, 0.11 }, { 0.07, 0.07, 0.08 } };

// The chassis and the well.
inline constexpr Srgb chassisTop { 0.16, 0.17, 0.19 };
inline constexpr Srgb chassisMiddle { 0.11, 0.12, 0.14 };
inline constexpr Srgb chassisBottom { 0.09, 0.10, 0.11 };
inline constexpr Srgb wellFill { 0.05, 0.05, 0.06 };

} // namespace keyboard

} // namespace tobrin::palette

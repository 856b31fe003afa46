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

} // namespace tobrin::palette

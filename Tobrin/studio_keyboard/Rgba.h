#pragma once

#include <algorithm>
#include <cmath>

namespace tobrin {

// An sRGB colour with its opacity, each component from 0 to 1.
struct Rgba {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 1.0;

    // The same colour at this opacity, clamped to 0..1: opacities derived from a stored level may leave that range,
    // and what reaches the painter never does (no number counts as 0).
    constexpr Rgba withAlpha(double opacity) const { return { red, green, blue, clampUnit(opacity) }; }

    // The colour with its opacity multiplied by this factor, clamped to 0..1, as a faded colour is derived from
    // another (the orange accent at 0.85 faded to 0.35 is drawn at 0.2975).
    constexpr Rgba opacity(double factor) const { return withAlpha(alpha * factor); }

    static constexpr double clampUnit(double value)
    {
        return value >= 0.0 ? std::min(value, 1.0) : 0.0; // false for no number too
    }

    friend constexpr bool operator==(const Rgba &, const Rgba &) = default;
};

constexpr Rgba rgb(double red, double green, double blue) { return { red, green, blue, 1.0 }; }
constexpr Rgba white(double opacity) { return Rgba { 1.0, 1.0, 1.0, 1.0 }.withAlpha(opacity); }
constexpr Rgba black(double opacity) { return Rgba { 0.0, 0.0, 0.0, 1.0 }.withAlpha(opacity); }

// A two-colour linear gradient, from the top edge (or the first corner) to the bottom edge.
struct Gradient {
    Rgba top {};
    Rgba bottom {};

    friend constexpr bool operator==(const Gradient &, const Gradient &) = default;
};

// A shadow without offset, as a glow around a shape.
struct Glow {
    Rgba color {};
    double radius = 0.0;

    friend constexpr bool operator==(const Glow &, const Glow &) = default;
};

} // namespace tobrin

#pragma once

#include <QJsonObject>

#include <algorithm>

namespace tobrin {

// A colour as sRGB components from 0 to 1 with an opacity, kept free of the GUI library so presenters can say
// which colour a thing is drawn in.
struct Srgb {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double opacity = 1.0;

    // The same colour at another opacity, clamped to 0..1: opacities derived from a stored level may leave that
    // range, and what reaches a dump or the painter never does.
    constexpr Srgb withOpacity(double value) const { return Srgb { red, green, blue, unit(value) }; }
    // The colour with its opacity multiplied by the factor, as a faded colour is derived from another (the orange
    // accent at 0.85 faded to 0.35 is drawn at 0.2975).
    constexpr Srgb faded(double factor) const { return withOpacity(opacity * factor); }
    // The opacity limited to 0..1, as it is painted.
    constexpr double paintedOpacity() const { return unit(opacity); }

    // The value limited to 0..1; no number counts as 0.
    static constexpr double unit(double value) { return value >= 0.0 ? std::min(value, 1.0) : 0.0; }

    friend constexpr bool operator==(const Srgb &, const Srgb &) = default;
};

// A two-colour linear gradient, from the top edge (or the first corner) to the bottom edge.
struct Gradient {
    Srgb top {};
    Srgb bottom {};

    friend constexpr bool operator==(const Gradient &, const Gradient &) = default;
};

// A shadow without offset, as a glow around a shape.
struct Glow {
    Srgb colour {};
    double radius = 0.0;

    friend constexpr bool operator==(const Glow &, const Glow &) = default;
};

// {"r", "g", "b", "a"} with the components rounded to four decimals, for dumps.
QJsonObject toJson(const Srgb &colour);

} // namespace tobrin

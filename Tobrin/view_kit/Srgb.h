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

    // The same colour at another opacity.
    constexpr Srgb withOpacity(double value) const { return Srgb { red, green, blue, value }; }
    // The opacity limited to 0..1, as it is painted.
    constexpr double paintedOpacity() const { return std::clamp(opacity, 0.0, 1.0); }

    friend constexpr bool operator==(const Srgb &, const Srgb &) = default;
};

// {"r", "g", "b", "a"} with the components rounded to four decimals, for dumps.
QJsonObject toJson(const Srgb &colour);

} // namespace tobrin

#pragma once

#include <QString>

#include <cstdint>

namespace tobrin {

// The weights the views name, lightest first.
enum class FontWeight : std::uint8_t { regular, medium, semibold, bold, heavy, black };

QString rawValue(FontWeight weight);

// A font of the system UI family: point size and weight, and whether the rounded design is asked for.
struct FontSpec {
    double pointSize = 13.0;
    FontWeight weight = FontWeight::regular;
    bool rounded = false;

    friend constexpr bool operator==(const FontSpec &, const FontSpec &) = default;
};

} // namespace tobrin

#pragma once

#include "Tobrin/studio_keyboard/StudioKey.h"
#include "Tobrin/view_kit/FontWeight.h"
#include "Tobrin/view_kit/Srgb.h"

#include <QPointF>
#include <QString>

#include <optional>

namespace tobrin {

// What a key depends on at a redraw.
struct KeyState {
    bool selected = false;
    bool customized = false;
    bool active = false;
    bool pressed = false;
    bool hovered = false;

    friend constexpr bool operator==(const KeyState &, const KeyState &) = default;
};

// How the legend is arranged on the key top.
enum class LegendLayout : std::uint8_t {
    none, // no legend (the space bar, a key without a label)
    twoLine, // sub-label over label, centred
    iconAndLabel, // symbol over label, placed by the alignment
    single, // the label alone, placed by the alignment
    chevron, // an arrow key's symbol
    functionKey, // symbol over the key's name, centred
    capsLock, // one line at the bottom-leading corner
    actionColumn, // a customized special key: the action's symbol over its title, centred
    touchId, // the sensor ring and its centre
};

enum class StatusDotKind : std::uint8_t { none, ring, dot };

// One legend text or symbol with its font and colour.
struct LegendItem {
    QString text {}; // a text, or a symbol name for symbols
    double size = 0.0;
    FontWeight weight = FontWeight::medium;
    bool rounded = false;
    Srgb color {};
    std::optional<Glow> glow {};

    friend bool operator==(const LegendItem &, const LegendItem &) = default;
};

// Everything a key's face is painted from. Offsets move down the screen; every opacity is already within 0..1.
struct KeyLook {
    // Under-key atmosphere: the shadow (radius 6, moved down, blurred) and the backlight glow ((w+2)×(h+2),
    // blur 3.2), the latter only while the backlight is above 0.05.
    Srgb shadow {};
    double shadowOffset = 0.0;
    double shadowBlur = 0.0;
    std::optional<Srgb> backlightGlow {};
    static constexpr double kAtmosphereRadius = 6.0;
    static constexpr double kBacklightGlowBlur = 3.2;

    // Body.
    double cornerRadius = 0.0;
    Srgb basePlate {};
    double basePlateOffset = 0.0;
    double keyTopOffset = 0.0;
    Gradient keyTop {};
    bool sheen = false; // white 0.04 at the top edge to clear at the middle
    Gradient rim {};
    double rimWidth = 0.0;
    double scale = 1.0;
    int zIndex = 0;
    std::optional<Glow> outerGlow {};

    // Legend.
    LegendLayout layout = LegendLayout::none;
    LegendAlignment alignment = LegendAlignment::center;
    double legendPadding = 0.0; // from the key top's edges
    LegendItem label {};
    LegendItem subLabel {};
    LegendItem symbol {};
    std::optional<Srgb> tactileNub {}; // 8 × 1.5 capsule 0.24 × height below the centre, black shadow 0.8 radius 1

    // Status dot of a customizable key, and Caps Lock's indicator light.
    StatusDotKind statusDot = StatusDotKind::none;
    QPointF statusDotCentre {}; // from the key's top-left corner
    Srgb statusDotColor {};
    double statusDotSize = 0.0;
    std::optional<Glow> statusDotGlow {};
    std::optional<LegendItem> statusSymbol {}; // Caps Lock shows its action's symbol beside the dot
    std::optional<Srgb> indicatorLight {};

    // Two equal looks paint the same pixels, so a key whose look is unchanged needs no repaint.
    friend bool operator==(const KeyLook &, const KeyLook &) = default;
};

} // namespace tobrin

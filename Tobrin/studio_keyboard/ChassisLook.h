#pragma once

#include "Tobrin/view_kit/Srgb.h"

#include <QString>

#include <array>
#include <optional>

namespace tobrin {

// The keyboard's body: chassis, header strip and the well that holds the rows. Gradients with three stops run
// from the top edge, evenly spread; every opacity is within 0..1.
struct ChassisLook {
    std::array<Srgb, 3> chassis {};
    std::array<Srgb, 3> border {}; // 1-point line on the chassis outline
    Glow shadow {}; // moved 14 down, clipped by the chassis outline
    double shadowOffset = 14.0;

    Srgb headerDot {}; // 4 × 4 circle at the left
    Srgb slotFill {}; // 72 × 4.5 capsule in the middle
    Gradient slotStroke {}; // 0.6-point line
    QString logoSymbol {}; // 11-point symbol at the right
    Srgb logoColor {};

    Srgb wellFill {};
    std::optional<Srgb> wellTint {}; // only while the backlight is above 0.05
    std::array<Srgb, 3> wellStroke {}; // 1.5-point line
    Gradient wellTopShade {}; // 7-point band along the well's top edge

    // The look for a drawn backlight level; a level that is no number counts as 0.
    static ChassisLook forBacklight(double level);
};

} // namespace tobrin

/*
 * Fills in the fixed colours, gradients and opacities of the keyboard's body; the backlight level
 * decides only whether the well gets a tint and how strong it is.
 */
#include "Tobrin/studio_keyboard/ChassisLook.h"

#include "Tobrin/view_kit/Palette.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

ChassisLook ChassisLook::forBacklight(double level)
{
    // The initialisers must keep the order in which the struct declares its fields; shadowOffset,
    // left out, keeps its default of 14.
    ChassisLook look {
        .chassis
        = { palette::keyboard::chassisTop, palette::keyboard::chassisMiddle, palette::keyboard::chassisBottom },
        .border
        = { palette::white.withOpacity(0.24), palette::white.withOpacity(0.08), palette::white.withOpacity(0.02) },
        .shadow = { palette::black.withOpacity(0.65), 26.0 },
        .headerDot = palette::white.withOpacity(0.12),
        .slotFill = palette::black.withOpacity(0.65),
        .slotStroke = { palette::white.withOpacity(0.12), palette::white.withOpacity(0.03) },
        .logoSymbol = u"applelogo"_s,
        .logoColor = palette::white.withOpacity(0.28),
        .wellFill = palette::keyboard::wellFill,
        .wellStroke
        = { palette::black.withOpacity(0.92), palette::black.withOpacity(0.5), palette::white.withOpacity(0.05) },
        .wellTopShade = { palette::black.withOpacity(0.75), palette::black.withOpacity(0.0) },
    };
    // NaN would fail the comparison anyway, but positive infinity would pass it and give an
    // infinite opacity. At exactly 0.05 the tint stays unset; a level of 0.5 gives 0.014.
    if (std::isfinite(level) && level > 0.05)
        look.wellTint = palette::white.withOpacity(level * 0.028);
    return look;
}

} // namespace tobrin

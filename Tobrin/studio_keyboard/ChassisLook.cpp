#include "Tobrin/studio_keyboard/ChassisLook.h"

#include "Tobrin/studio_keyboard/KeyboardPalette.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

ChassisLook ChassisLook::forBacklight(double level)
{
    namespace palette = keyboard_palette;
    ChassisLook look {
        .chassis = { palette::chassisTop, palette::chassisMiddle, palette::chassisBottom },
        .border = { white(0.24), white(0.08), white(0.02) },
        .shadow = { black(0.65), 26.0 },
        .headerDot = white(0.12),
        .slotFill = black(0.65),
        .slotStroke = { white(0.12), white(0.03) },
        .logoSymbol = u"applelogo"_s,
        .logoColor = white(0.28),
        .wellFill = palette::wellFill,
        .wellStroke = { black(0.92), black(0.5), white(0.05) },
        .wellTopShade = { black(0.75), black(0.0) },
    };
    if (std::isfinite(level) && level > 0.05)
        look.wellTint = white(level * 0.028);
    return look;
}

} // namespace tobrin

#pragma once

#include "Tobrin/studio_keyboard/KeyLabelFit.h"
#include "Tobrin/studio_keyboard/KeyLook.h"

#include <QRectF>

#include <optional>

class QPainter;

namespace tobrin {

// Paints one drawn key from its look: the outer glow, the shadow and backlight glow under it, the base plate, and
// the key top with its sheen, rim, legend and status dot. Blurred shadows and glows come from a cache keyed by
// their size, radius and colour, and take their opacity when they are drawn. Texts are drawn as plain text.
class KeyFacePainter {
public:
    // Draws the key resting in `rect` (keyboard coordinates), scaled about its centre by `scale`.
    static void paint(QPainter &painter, const StudioKey &key, const KeyLook &look, const QRectF &rect, double scale);
    // Drops the key pictures kept for later paints, once no keyboard is shown to use them.
    static void forgetPictures();
    // How far a key's drawing can reach beyond its resting rectangle (glows, shadows, scale) on every side.
    static constexpr double kReach = 24.0;

    // How a bound key's label is laid out on a key of the size: for a customized special key and Caps Lock; none
    // for the other layouts, whose labels are their keys' own short names.
    static std::optional<KeyLabelFit> labelFit(const KeyLook &look, QSizeF keySize);
    // The smallest size, in points, a label is drawn at before a word of it is cut.
    static constexpr double kLabelFloor = 5.0;
};

} // namespace tobrin

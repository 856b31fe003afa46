#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRectF>
#include <QStringView>

class QPainter;

namespace tobrin {

// Draws symbols by their system names with the Material Icons font; a name the table lacks gets the fallback
// glyph, and without the font a plain ring is drawn so a missing package never leaves a hole.
class SymbolRegistry {
public:
    // Adds the icon font to the font database, once. Call it before a window's texts are measured: adding a font
    // empties the font cache under the fonts already measured, and those then keep their engines and font files
    // past the next cleanup of the cache.
    static void loadFont();
    // Whether the icon font could be loaded.
    static bool fontAvailable();
    // The icon font at a pixel size.
    static QFont font(double pixelSize);
    // Draws the symbol centred in the rectangle, its glyph `pixelSize` high, in the colour.
    static void draw(QPainter &painter, const QRectF &rect, QStringView name, double pixelSize, const QColor &colour);
    // The symbol alone on a transparent square of the given side, at the device pixel ratio.
    static QPixmap pixmap(QStringView name, int side, const QColor &colour, double devicePixelRatio = 1.0);
};

} // namespace tobrin

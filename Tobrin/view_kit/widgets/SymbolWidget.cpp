/*
 * Keeps a symbol's look in fields and paints from them: the backdrop first, then the symbol
 * centred over it. The setters only store values and ask for an update, so several changes in a
 * row end in one repaint. The widget's size follows the glyph while there is no backdrop, and the
 * backdrop's side once there is one.
 */
#include "Tobrin/view_kit/widgets/SymbolWidget.h"

#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/SymbolRegistry.h"

#include <QPainter>

namespace tobrin {

SymbolWidget::SymbolWidget(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(20, 20);
}

void SymbolWidget::setSymbol(const QString &name)
{
    if (name == m_symbol)
        return;
    m_symbol = name;
    update();
}

void SymbolWidget::setSymbolColour(const Srgb &colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

void SymbolWidget::setGlyphSize(double pixels)
{
    m_glyph = pixels;
    // The glyph gets a quarter more room, rounded up: 16 gives a side of 20, the size set at
    // construction. With a backdrop, the side given to setBackdrop stays.
    if (m_backdrop == Backdrop::none) {
        const int side = static_cast<int>(std::ceil(pixels * 1.25));
        setFixedSize(side, side);
    }
    update();
}

void SymbolWidget::setBackdrop(Backdrop shape, const Srgb &fill, int side, double cornerRadius)
{
    m_backdrop = shape;
    m_fill = fill;
    m_radius = cornerRadius;
    setFixedSize(side, side);
    update();
}

void SymbolWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF area = rect();
    if (m_backdrop == Backdrop::disc)
        paint::disc(painter, area.center(), std::min(area.width(), area.height()), m_fill);
    else if (m_backdrop == Backdrop::roundedSquare)
        paint::roundedCard(painter, area, m_radius, m_fill);
    if (!m_symbol.isEmpty())
        SymbolRegistry::draw(painter, area, m_symbol, m_glyph, paint::qColor(m_colour));
}

} // namespace tobrin

/*
 * Paints a mark in layers from back to front: glow, tile and rim, plate, nodes, glyph and diamond.
 * The constructor works out the geometry and fixes the widget's size from it, and paintEvent()
 * only moves the origin past the margin before calling paintLogo(). That method is static and uses
 * nothing but its arguments, so it can draw the mark with another painter too. Glow and nodes are
 * drawn only if the geometry has them.
 */
#include "Tobrin/main_window/widgets/TobrinLogoView.h"

#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/Painting.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tobrin {

namespace {

constexpr Srgb kElectricCyan { 0.0, 0.82, 1.0 };
constexpr Srgb kCyberViolet { 0.54, 0.2, 0.95 };

QPainterPath rounded(const QRectF &rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QPen pen(const QBrush &brush, double width, Qt::PenCapStyle cap, Qt::PenJoinStyle join)
{
    QPen p(brush, width, Qt::SolidLine, cap, join);
    // Qt's own limit is 2, which cuts sharp corners sooner. The limit has no effect on the glyph,
    // whose joins are round.
    p.setMiterLimit(10.0);
    return p;
}

} // namespace

TobrinLogoView::TobrinLogoView(double size, bool showGlow, QWidget *parent)
    : QWidget(parent)
    , m_geometry(LogoGeometry::make(size, showGlow))
{
    // Without a glow the margin stays 0. A blur of 6.4 gives a margin of 7, and a size of 44.5
    // then makes a side of 45 + 14 = 59.
    if (m_geometry.glow)
        m_margin = static_cast<int>(std::ceil(m_geometry.glow->blurRadius));
    const int side = static_cast<int>(std::ceil(size)) + 2 * m_margin;
    setFixedSize(side, side);
    setAttribute(Qt::WA_TranslucentBackground);
}

void TobrinLogoView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.translate(m_margin, m_margin);
    paintLogo(painter, m_geometry);
}

void TobrinLogoView::paintLogo(QPainter &painter, const LogoGeometry &g)
{
    using palette::mintTeal;
    // Paired with the restore at the end, so the caller gets back its own pen, brush and render
    // hints.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    if (g.glow) {
        // Rounding to nearest never exceeds the margin, which is rounded up: 6.4 blurs by 6 inside
        // a margin of 7.
        const auto blur = static_cast<int>(std::lround(g.glow->blurRadius));
        paint::shadow(painter, g.glow->rect, g.glow->cornerRadius, blur, paint::qColor(mintTeal.withOpacity(0.35)));
    }

    const QPainterPath tile = rounded(g.tile, g.tileRadius);
    QLinearGradient tileFill(g.tile.topLeft(), g.tile.bottomRight());
    tileFill.setColorAt(0.0, paint::qColor({ 0.14, 0.16, 0.20 }));
    tileFill.setColorAt(1.0, paint::qColor({ 0.06, 0.07, 0.09 }));
    painter.fillPath(tile, tileFill);
    QLinearGradient rim(g.tile.topLeft(), g.tile.bottomRight());
    rim.setColorAt(0.0, paint::qColor(mintTeal.withOpacity(0.85)));
    rim.setColorAt(0.5, paint::qColor(kElectricCyan.withOpacity(0.4)));
    rim.setColorAt(1.0, paint::qColor(kCyberViolet.withOpacity(0.3)));
    // The stroke is centred on the tile's edge, so half the rim's width lies outside the tile.
    painter.strokePath(tile, pen(rim, g.rimWidth, Qt::FlatCap, Qt::MiterJoin));

    const QPainterPath plate = rounded(g.plate, g.plateRadius);
    painter.fillPath(plate, paint::qColor(Srgb { 0.05, 0.06, 0.08, 0.92 }));
    painter.strokePath(
        plate, pen(paint::qColor(palette::white.withOpacity(0.06)), g.plateLineWidth, Qt::FlatCap, Qt::MiterJoin));

    if (g.nodes) {
        // drawEllipse() also fills with the current brush, and the caller may have left one set.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(pen(paint::qColor(mintTeal.withOpacity(0.65)), g.nodes->lineWidth, Qt::FlatCap, Qt::MiterJoin));
        for (const QPointF &c : g.nodes->centres)
            painter.drawEllipse(c, g.nodes->radius, g.nodes->radius);
    }

    QPainterPath glyph;
    glyph.moveTo(g.glyphM[0]);
    for (std::size_t i = 1; i < g.glyphM.size(); ++i)
        glyph.lineTo(g.glyphM[i]);
    // A second moveTo() starts a separate line in the same path, so one stroke and one gradient
    // cover both parts.
    glyph.moveTo(g.glyphBar[0]);
    glyph.lineTo(g.glyphBar[1]);
    QLinearGradient glyphPaint(g.glyphRect.topLeft(), g.glyphRect.bottomLeft());
    glyphPaint.setColorAt(0.0, paint::qColor(mintTeal));
    glyphPaint.setColorAt(1.0, paint::qColor(kElectricCyan));
    painter.strokePath(glyph, pen(glyphPaint, g.glyphLineWidth, Qt::RoundCap, Qt::RoundJoin));

    QPainterPath diamond;
    diamond.moveTo(g.diamond[0]);
    for (std::size_t i = 1; i < g.diamond.size(); ++i)
        diamond.lineTo(g.diamond[i]);
    diamond.closeSubpath();
    // The shadow is given the diamond's rectangle, not its outline, and goes down first so that
    // the fill covers its middle.
    paint::shadow(painter, g.diamondRect, 0.0, 2, paint::qColor(mintTeal));
    QLinearGradient diamondPaint(g.diamondRect.topLeft(), g.diamondRect.bottomLeft());
    diamondPaint.setColorAt(0.0, Qt::white);
    diamondPaint.setColorAt(1.0, paint::qColor(mintTeal));
    painter.fillPath(diamond, diamondPaint);
    painter.restore();
}

} // namespace tobrin

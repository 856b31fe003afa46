/*
 * Derives the whole mark from the side s, mostly by fixed fractions, so the result depends on
 * nothing but the arguments. Later shapes build on earlier ones: the M and its bar are placed
 * inside the glyph rectangle, the diamond's corners on its own rectangle. Several widths have a
 * floor that keeps them from shrinking further in a small mark.
 */
#include "Tobrin/main_window/LogoGeometry.h"

#include <algorithm>

namespace tobrin {

namespace {

std::array<QPointF, 4> rhombus(const QRectF &r)
{
    return { QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()), QPointF(r.center().x(), r.bottom()),
        QPointF(r.left(), r.center().y()) };
}

} // namespace

LogoGeometry LogoGeometry::make(double s, bool showGlow)
{
    const QRectF square(0.0, 0.0, s, s);
    LogoGeometry g {};
    g.size = s;
    if (showGlow)
        g.glow = Glow { square, 0.28 * s, 0.22 * s };
    g.tile = square;
    g.tileRadius = 0.26 * s;
    // At s = 28 the fraction gives 0.98, so the floor of 1.0 applies.
    g.rimWidth = std::max(0.035 * s, 1.0);
    g.plate = square.adjusted(0.08 * s, 0.08 * s, -0.08 * s, -0.08 * s);
    g.plateRadius = 0.2 * s;
    g.plateLineWidth = 0.8;
    if (s >= nodesMinimumSize) {
        const double d = 0.22 * s;
        g.nodes = Nodes { { QPointF(d, d), QPointF(s - d, d), QPointF(d, s - d), QPointF(s - d, s - d) },
            std::max(0.04 * s, 1.5), std::max(0.025 * s, 0.8) };
    }

    const QRectF r = square.adjusted(0.22 * s, 0.22 * s, -0.22 * s, -0.22 * s);
    g.glyphRect = r;
    g.glyphLineWidth = std::max(0.075 * s, 1.6);
    const double ix = 0.14 * r.width();
    const double iy = 0.04 * r.height();
    g.glyphM = { QPointF(r.left() + ix, r.bottom() - iy), QPointF(r.left() + ix, r.top() + iy),
        QPointF(r.center().x(), r.center().y() + 0.1 * r.height()), QPointF(r.right() - ix, r.top() + iy),
        QPointF(r.right() - ix, r.bottom() - iy) };
    const double barY = r.top() + 0.38 * r.height();
    g.glyphBar = { QPointF(r.left(), barY), QPointF(r.right(), barY) };

    // The diamond sits just below the centre, over the M's V.
    const double w = std::max(0.11 * s, 2.5);
    const double h = std::max(0.14 * s, 3.5);
    // At s = 100 this is 11 by 14 with its top at 43 + 2 = 45, which puts its centre at y = 52.
    g.diamondRect = QRectF((s - w) / 2.0, (s - h) / 2.0 + 0.02 * s, w, h);
    g.diamond = rhombus(g.diamondRect);
    return g;
}

} // namespace tobrin

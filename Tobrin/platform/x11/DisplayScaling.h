#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

namespace tobrin::x11 {

// Converts between the X server's pixels and the toolkit's scaled units, in which the program's screens and
// pointer are given (at 192 dpi one unit is two pixels). Each screen keeps its top-left corner in both and scales
// from there, so screens away from the root's origin convert too.
class DisplayScaling {
public:
    static QPointF toUnits(QPoint pixels);
    static QRectF toUnits(const QRect &pixels);
    static QPoint toPixels(QPointF units);
    // A size in units at a place, in pixels.
    static QSize toPixels(QSizeF units, QPointF at);
};

} // namespace tobrin::x11

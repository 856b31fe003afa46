#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

#include <array>
#include <optional>

namespace tobrin {

// Every length of the product's mark for one side length s, in the mark's own square (origin top left). Pure
// numbers, so the drawing can be checked without painting it.
struct LogoGeometry {
    struct Glow {
        QRectF rect;
        double cornerRadius;
        double blurRadius;
    };

    struct Nodes {
        std::array<QPointF, 4> centres;
        double radius;
        double lineWidth;
    };

    double size;
    // Absent when the glow is off.
    std::optional<Glow> glow;
    QRectF tile;
    double tileRadius;
    double rimWidth;
    QRectF plate;
    double plateRadius;
    double plateLineWidth;
    // Too small to read below 24 points, so absent there.
    std::optional<Nodes> nodes;
    QRectF glyphRect;
    double glyphLineWidth;
    // The M's five points, then the bar's two.
    std::array<QPointF, 5> glyphM;
    std::array<QPointF, 2> glyphBar;
    QRectF diamondRect;
    // Top, right, bottom, left.
    std::array<QPointF, 4> diamond;

    static constexpr double defaultSize = 28.0;
    static constexpr double headerSize = 26.0;
    static constexpr double nodesMinimumSize = 24.0;

    static LogoGeometry make(double size = defaultSize, bool showGlow = true);
};

} // namespace tobrin

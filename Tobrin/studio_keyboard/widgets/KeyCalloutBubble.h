#pragma once

#include <QPointF>
#include <QSizeF>
#include <QStringList>

class QPainter;

namespace tobrin {

// The small mint bubble above the selected F-key that tells in a few lines what the key does: a heading with a dot,
// then the further lines, and a pointer below. It takes its natural size (lines never wrap) and is only a picture:
// clicks and the pointer pass through it. The lines are drawn as plain text.
class KeyCalloutBubble {
public:
    explicit KeyCalloutBubble(QStringList lines);

    // The bubble with its pointer.
    QSizeF size() const;
    // Draws the bubble with its top-left corner at the point.
    void paint(QPainter &painter, QPointF topLeft) const;

    const QStringList &lines() const { return m_lines; }

    static constexpr double kHorizontalPadding = 10.0;
    static constexpr double kVerticalPadding = 6.0;
    static constexpr double kCornerRadius = 7.0;
    // The pointer's triangle, which overlaps the bubble's lower edge by 2 points.
    static constexpr double kPointerWidth = 8.0;
    static constexpr double kPointerHeight = 6.0;
    static constexpr double kPointerOverlap = 2.0;

private:
    QSizeF bubbleSize() const;

    QStringList m_lines;
};

} // namespace tobrin

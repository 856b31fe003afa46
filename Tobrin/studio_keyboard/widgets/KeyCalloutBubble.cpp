/*
 * Measures and paints a callout: a rounded mint bubble with a dot and a bold heading, smaller
 * lines below, and a triangular pointer under its lower edge. The first line given is the heading
 * and the rest are details. size() gives the room for bubble and pointer without the glow, and
 * paint() centres the bubble in that room. Measuring and painting each walk the lines with the
 * same fonts and spacing constants, so a change to one has to be made in the other.
 */
#include "Tobrin/studio_keyboard/widgets/KeyCalloutBubble.h"

#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/Painting.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tobrin {

namespace {

constexpr FontSpec kHeadingFont { 10.0, FontWeight::bold };
constexpr FontSpec kLineFont { 9.0, FontWeight::medium };
constexpr double kDot = 4.0;
constexpr double kDotSpacing = 4.0;
constexpr double kRowSpacing = 2.0;
constexpr int kGlowBlur = 20; // the glow's blur radius of 10 reaches about twice as far

} // namespace

KeyCalloutBubble::KeyCalloutBubble(QStringList lines)
    : m_lines(std::move(lines))
{
}

QSizeF KeyCalloutBubble::bubbleSize() const
{
    double width = 0.0;
    double height = 0.0;
    if (!m_lines.isEmpty()) {
        const QFontMetricsF heading(paint::uiFont(kHeadingFont));
        const QFontMetricsF line(paint::uiFont(kLineFont));
        // Only the heading shares its row with the dot, so 4 + 4 is added to its width and not to
        // the detail lines.
        width = kDot + kDotSpacing + heading.horizontalAdvance(m_lines.first());
        height = heading.height();
        for (qsizetype i = 1; i < m_lines.size(); ++i) {
            width = std::max(width, line.horizontalAdvance(m_lines.at(i)));
            // The gap comes before each detail line, so three lines take the heading height plus
            // twice (2 + line height), with no gap after the last.
            height += kRowSpacing + line.height();
        }
    }
    // The text size is rounded up before the padding is added, so the bubble is never smaller than
    // its measured text. Without lines only the padding remains.
    return { std::ceil(width) + 2.0 * kHorizontalPadding, std::ceil(height) + 2.0 * kVerticalPadding };
}

QSizeF KeyCalloutBubble::size() const
{
    const QSizeF bubble = bubbleSize();
    // The overlap is taken off because that part of the pointer already lies inside the bubble.
    return { std::max(bubble.width(), kPointerWidth), bubble.height() + kPointerHeight - kPointerOverlap };
}

void KeyCalloutBubble::paint(QPainter &painter, QPointF topLeft) const
{
    const QSizeF whole = size();
    const QSizeF bubbleSz = bubbleSize();
    const QRectF bubble(
        topLeft.x() + (whole.width() - bubbleSz.width()) / 2.0, topLeft.y(), bubbleSz.width(), bubbleSz.height());
    const QColor mint = paint::qColor(palette::mintTeal);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The glow: mint at 0.5, moved 4 down.
    painter.save();
    // Multiplying keeps an opacity the caller has set: at 0.8 the glow is drawn at 0.4. The inner
    // save and restore keep the halving away from the bubble and its text.
    painter.setOpacity(painter.opacity() * 0.5);
    paint::shadow(painter, bubble, kCornerRadius, kGlowBlur, mint, QPointF(0.0, 4.0));
    painter.restore();
    painter.setPen(Qt::NoPen);
    painter.setBrush(mint);
    painter.drawRoundedRect(bubble, kCornerRadius, kCornerRadius);

    // The pointer under the bubble, overlapping its lower edge.
    const double pointerTop = bubble.bottom() - kPointerOverlap;
    const double centreX = bubble.center().x();
    QPainterPath pointer;
    pointer.moveTo(centreX - kPointerWidth / 2.0, pointerTop);
    pointer.lineTo(centreX + kPointerWidth / 2.0, pointerTop);
    // The tip lands exactly on the lower edge of the area that size() reports.
    pointer.lineTo(centreX, pointerTop + kPointerHeight);
    pointer.closeSubpath();
    painter.drawPath(pointer);

    if (!m_lines.isEmpty()) {
        const QFont headingFont = paint::uiFont(kHeadingFont);
        const QFont lineFont = paint::uiFont(kLineFont);
        const QFontMetricsF heading(headingFont);
        const QFontMetricsF line(lineFont);
        // From here y steps down just as bubbleSize() added up the height.
        double y = bubble.top() + kVerticalPadding;
        const double left = bubble.left() + kHorizontalPadding;
        painter.setBrush(Qt::black);
        painter.drawEllipse(QPointF(left + kDot / 2.0, y + heading.height() / 2.0), kDot / 2.0, kDot / 2.0);
        painter.setFont(headingFont);
        painter.setPen(Qt::black);
        const double textLeft = left + kDot + kDotSpacing;
        paint::text(painter, QRectF(textLeft, y, bubble.right() - textLeft, heading.height()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_lines.first());
        y += heading.height();
        painter.setFont(lineFont);
        painter.setPen(QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.85f));
        for (qsizetype i = 1; i < m_lines.size(); ++i) {
            y += kRowSpacing;
            // Detail lines start at the left padding, under the dot and not under the heading
            // text. Their box runs on through the right padding to the bubble's edge, which leaves
            // the text some spare width.
            paint::text(painter, QRectF(left, y, bubble.right() - left, line.height()),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_lines.at(i));
            y += line.height();
        }
    }
    painter.restore();
}

} // namespace tobrin

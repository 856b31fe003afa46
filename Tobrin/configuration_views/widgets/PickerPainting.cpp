/*
 * Draws the radio mark and the title line, and sets label fonts. The title line is worked out in
 * two steps: the title gets its width after the badge's least width is set aside, then the badge
 * gets what the drawn title leaves. Both drawing functions restore the painter state they change
 * themselves.
 */
#include "Tobrin/configuration_views/widgets/PickerPainting.h"

#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/Painting.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace tobrin::picker {

void radioCircle(QPainter &painter, const QPointF &centre, bool selected)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const Srgb ring = selected ? palette::mintTeal : palette::white.withOpacity(0.25);
    paint::ring(painter, centre, kRadioSide, 1.8, ring);
    if (selected) {
        const QRectF dot(centre.x() - 4.0, centre.y() - 4.0, 8.0, 8.0);
        // Painted before the disc, so the glow lies under the dot and shows around it.
        paint::shadow(painter, dot, 4.0, 3, paint::qColor(palette::mintTeal.withOpacity(0.8)));
        paint::disc(painter, centre, 8.0, palette::mintTeal);
    }
    painter.restore();
}

double naturalWidth(const TitleLine &line)
{
    double width = QFontMetricsF(paint::uiFont(line.font)).horizontalAdvance(line.title);
    if (line.badge)
        width += kBadgeGap + paint::badgeSize(*line.badge).width();
    return width;
}

// With width 100, a title of 80 and a badge of 30 that can narrow to 12, the title may take up to
// 100 - 6 - 12 = 82 and stays whole. The badge starts at 86 and gets 14. A title of 90 would be
// elided to fit 82. When the width is under 18, the title gets 0 and the badge keeps its 12.
void drawTitleLine(QPainter &painter, const QPointF &topLeft, double width, const TitleLine &line)
{
    const QFont font = paint::uiFont(line.font);
    const QFontMetricsF metrics(font);
    const double badgeLeast = line.badge ? paint::badgeMinimumWidth(*line.badge) : 0.0;
    const double badgeRoom = line.badge ? kBadgeGap : 0.0;
    // The title keeps its whole width as long as the badge can narrow to make room.
    const double titleWidth
        = std::min(metrics.horizontalAdvance(line.title), std::max(0.0, width - badgeRoom - badgeLeast));
    painter.save();
    painter.setFont(font);
    painter.setPen(paint::qColor(line.colour));
    const QString drawn = paint::elidedText(
        painter, QRectF(topLeft.x(), topLeft.y(), titleWidth, metrics.height()), Qt::AlignLeft, line.title);
    painter.restore();
    if (line.badge) {
        // Measured from the text as drawn, so the badge follows an elided title closely.
        const double x = topLeft.x() + metrics.horizontalAdvance(drawn) + kBadgeGap;
        const double room = std::max(badgeLeast, topLeft.x() + width - x);
        paint::drawBadge(painter,
            QPointF(x, topLeft.y() + (metrics.height() - paint::badgeSize(*line.badge).height()) / 2.0), *line.badge,
            room);
    }
}

void setFont(QLabel &label, const FontSpec &font)
{
    // Setting a font makes the label lay itself out again, so an equal one is skipped.
    const QFont wanted = paint::uiFont(font);
    if (label.font() != wanted)
        label.setFont(wanted);
}

} // namespace tobrin::picker

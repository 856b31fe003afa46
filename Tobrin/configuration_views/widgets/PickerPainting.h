#pragma once

#include "Tobrin/view_kit/Badge.h"
#include "Tobrin/view_kit/FontWeight.h"
#include "Tobrin/view_kit/Srgb.h"
#include "Tobrin/view_kit/widgets/PlainLabel.h"

#include <QPointF>
#include <QString>

#include <optional>

class QLabel;
class QPainter;

// Drawing and label helpers that the picker's rows and option cards share.
namespace tobrin::picker {

// The radio indicator of rows, cards and the options inside cards: a 16-point ring, filled at its centre with a
// glowing dot while selected.
inline constexpr double kRadioSide = 16.0;
void radioCircle(QPainter &painter, const QPointF &centre, bool selected);

// The title line of a row or card header: the title, then 6 points later its badge (a count, an application's name).
struct TitleLine {
    QString title;
    FontSpec font;
    Srgb colour;
    std::optional<Badge> badge;
};
inline constexpr double kBadgeGap = 6.0;
// The width it takes whole.
double naturalWidth(const TitleLine &line);
// Draws it with its top left at the point, within the width: whole where it fits; else the badge narrows first, its
// text ending in an ellipsis (down to a letter), and then the title does.
void drawTitleLine(QPainter &painter, const QPointF &topLeft, double width, const TitleLine &line);

// Labels are made with the view kit's plain labels (PlainLabel.h).
void setFont(QLabel &label, const FontSpec &font);

} // namespace tobrin::picker

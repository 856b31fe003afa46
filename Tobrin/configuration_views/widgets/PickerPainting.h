#pragma once

#include "Tobrin/view_kit/FontWeight.h"
#include "Tobrin/view_kit/Srgb.h"
#include "Tobrin/view_kit/widgets/PlainLabel.h"

#include <QPointF>

class QLabel;
class QPainter;

// Drawing and label helpers that the picker's rows and option cards share.
namespace tobrin::picker {

// The radio indicator of rows, cards and the options inside cards: a 16-point ring, filled at its centre with a
// glowing dot while selected.
inline constexpr double kRadioSide = 16.0;
void radioCircle(QPainter &painter, const QPointF &centre, bool selected);

// Labels are made with the view kit's plain labels (PlainLabel.h).
void setFont(QLabel &label, const FontSpec &font);

} // namespace tobrin::picker

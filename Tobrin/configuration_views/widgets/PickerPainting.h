#pragma once

#include "Tobrin/view_kit/FontWeight.h"
#include "Tobrin/view_kit/Srgb.h"

#include <QPointF>

class QLabel;
class QPainter;
class QString;
class QWidget;

// Drawing and label helpers that the picker's rows and option cards share.
namespace tobrin::picker {

// The radio indicator of rows, cards and the options inside cards: a 16-point ring, filled at its centre with a
// glowing dot while selected.
inline constexpr double kRadioSide = 16.0;
void radioCircle(QPainter &painter, const QPointF &centre, bool selected);

// A label that shows plain text only, in the font and colour given.
QLabel *makeLabel(QWidget *parent, const FontSpec &font, const Srgb &colour, bool wrap = false);
// Sets the text only when it differs, so nothing is laid out again for no change.
void setText(QLabel &label, const QString &text);
void setColour(QLabel &label, const Srgb &colour);
void setFont(QLabel &label, const FontSpec &font);

} // namespace tobrin::picker

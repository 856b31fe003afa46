#pragma once

#include "Tobrin/view_kit/FontWeight.h"
#include "Tobrin/view_kit/Srgb.h"

class QLabel;
class QString;
class QWidget;

namespace tobrin::plain {

// A label that shows plain text only (names and texts may come from files), in the font and colour given. A
// wrapping one never gets less height than its text needs.
QLabel *makeLabel(QWidget *parent, const FontSpec &font, const Srgb &colour, bool wrap = false);
// Sets the text only when it differs, so nothing is laid out again for no change.
void setText(QLabel &label, const QString &text);
void setColour(QLabel &label, const Srgb &colour);

} // namespace tobrin::plain

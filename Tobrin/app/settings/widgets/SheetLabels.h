#pragma once

#include "Tobrin/view_kit/FontWeight.h"
#include "Tobrin/view_kit/Srgb.h"

class QLabel;
class QWidget;
class QString;

namespace tobrin::sheet {

// A label of the sheet: plain text only, in the font and colour given.
QLabel *makeLabel(QWidget *parent, const FontSpec &font, const Srgb &colour, bool wrap = false);
// Sets the text only when it differs, so nothing is laid out again for no change.
void setText(QLabel &label, const QString &text);
void setColour(QLabel &label, const Srgb &colour);

} // namespace tobrin::sheet

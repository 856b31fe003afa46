#include "Tobrin/view_kit/widgets/PlainLabel.h"

#include "Tobrin/view_kit/widgets/Painting.h"

#include <QLabel>

namespace tobrin::plain {

QLabel *makeLabel(QWidget *parent, const FontSpec &font, const Srgb &colour, bool wrap)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    // Inside a button a label would take the button's text role; these keep the colour they are given.
    label->setForegroundRole(QPalette::WindowText);
    label->setFont(paint::uiFont(font));
    label->setWordWrap(wrap);
    if (wrap)
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    setColour(*label, colour);
    return label;
}

void setText(QLabel &label, const QString &text)
{
    if (label.text() != text)
        label.setText(text);
}

void setColour(QLabel &label, const Srgb &colour)
{
    QPalette colours = label.palette();
    const QColor wanted = paint::qColor(colour);
    if (colours.color(QPalette::WindowText) == wanted)
        return;
    colours.setColor(QPalette::WindowText, wanted);
    label.setPalette(colours);
}

} // namespace tobrin::plain

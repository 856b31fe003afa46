#include "Tobrin/configuration_views/widgets/PickerPainting.h"

#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/Painting.h"

#include <QLabel>
#include <QPainter>

namespace tobrin::picker {

void radioCircle(QPainter &painter, const QPointF &centre, bool selected)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const Srgb ring = selected ? palette::mintTeal : palette::white.withOpacity(0.25);
    paint::ring(painter, centre, kRadioSide, 1.8, ring);
    if (selected) {
        const QRectF dot(centre.x() - 4.0, centre.y() - 4.0, 8.0, 8.0);
        paint::shadow(painter, dot, 4.0, 3, paint::qColor(palette::mintTeal.withOpacity(0.8)));
        paint::disc(painter, centre, 8.0, palette::mintTeal);
    }
    painter.restore();
}

QLabel *makeLabel(QWidget *parent, const FontSpec &font, const Srgb &colour, bool wrap)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    label->setFont(paint::uiFont(font));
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

void setFont(QLabel &label, const FontSpec &font)
{
    const QFont wanted = paint::uiFont(font);
    if (label.font() != wanted)
        label.setFont(wanted);
}

} // namespace tobrin::picker

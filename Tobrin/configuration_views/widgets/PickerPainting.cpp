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

void setFont(QLabel &label, const FontSpec &font)
{
    const QFont wanted = paint::uiFont(font);
    if (label.font() != wanted)
        label.setFont(wanted);
}

} // namespace tobrin::picker

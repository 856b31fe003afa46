/*
 * A one-line label that shortens its text to the width it has. The whole text is kept, and the
 * shortened form is worked out from it whenever it is asked for or painted, so widening the label
 * brings the text back. The tooltip is renewed on a new text and on every resize.
 */
#include "Tobrin/view_kit/widgets/ElidedLabel.h"

#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/PlainToolTip.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace tobrin {

ElidedLabel::ElidedLabel(const FontSpec &font, const Srgb &colour, QWidget *parent)
    : QWidget(parent)
    , m_colour(colour)
{
    // Stored as the widget's own font, so measuring and painting use the same one.
    setFont(paint::uiFont(font));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    updateToolTip();
    update();
}

QString ElidedLabel::shownText() const { return paint::elided(QFontMetricsF(font()), m_text, width()); }

QSize ElidedLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Rounded up, since a fraction lost here would elide a text at its natural width.
    return QSize(
        static_cast<int>(std::ceil(metrics.horizontalAdvance(m_text))), static_cast<int>(std::ceil(metrics.height())));
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Room for a letter and the ellipsis.
    const int least = static_cast<int>(paint::leastTextWidth(font()));
    // A text narrower than that asks only for its own width.
    return QSize(std::min(least, sizeHint().width()), sizeHint().height());
}

void ElidedLabel::resizeEvent(QResizeEvent *) { updateToolTip(); }

// Clears the tooltip once the text fits again.
void ElidedLabel::updateToolTip() { setToolTip(isElided() ? plainToolTip(m_text) : QString()); }

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(paint::qColor(m_colour));
    paint::elidedText(painter, QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

} // namespace tobrin

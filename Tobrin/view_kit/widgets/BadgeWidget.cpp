#include "Tobrin/view_kit/widgets/BadgeWidget.h"

#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/PlainToolTip.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

BadgeWidget::BadgeWidget(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void BadgeWidget::setBadge(const Badge &badge)
{
    if (badge == m_badge)
        return;
    const bool resized = badge.text != m_badge.text || badge.font != m_badge.font;
    m_badge = badge;
    if (resized)
        updateGeometry();
    setToolTip(isElided() ? plainToolTip(m_badge.text) : QString());
    update();
}

QSize BadgeWidget::minimumSizeHint() const
{
    // Room for a letter and the ellipsis.
    const QFontMetricsF metrics(paint::uiFont(m_badge.font));
    const double least = std::ceil(metrics.horizontalAdvance(u"W…"_s)) + 2.0 * m_badge.horizontalPadding;
    return QSize(std::min(static_cast<int>(least), sizeHint().width()), sizeHint().height());
}

void BadgeWidget::resizeEvent(QResizeEvent *) { setToolTip(isElided() ? plainToolTip(m_badge.text) : QString()); }

QSize BadgeWidget::sizeHint() const
{
    const QSizeF size = paint::badgeSize(m_badge);
    return QSize(static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height())));
}

void BadgeWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QSizeF size = paint::badgeSize(m_badge);
    if (!isElided()) {
        paint::drawBadge(painter, QPointF(0, (height() - size.height()) / 2.0), m_badge);
        return;
    }
    const QRectF area(0, (height() - size.height()) / 2.0, width(), size.height());
    paint::roundedCard(painter, area, m_badge.cornerRadius, m_badge.background);
    const QFont font = paint::uiFont(m_badge.font);
    painter.setFont(font);
    painter.setPen(paint::qColor(m_badge.foreground));
    const QRectF text = area.adjusted(m_badge.horizontalPadding, 0, -m_badge.horizontalPadding, 0);
    // Outside text (an application's name) is drawn as plain text.
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
        QFontMetricsF(font).elidedText(m_badge.text, Qt::ElideRight, text.width()));
}

} // namespace tobrin

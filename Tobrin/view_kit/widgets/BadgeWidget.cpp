#include "Tobrin/view_kit/widgets/BadgeWidget.h"

#include "Tobrin/view_kit/widgets/Painting.h"

#include <QPainter>

#include <cmath>

namespace tobrin {

BadgeWidget::BadgeWidget(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void BadgeWidget::setBadge(const Badge &badge)
{
    if (badge == m_badge)
        return;
    const bool resized = badge.text != m_badge.text || badge.font != m_badge.font;
    m_badge = badge;
    if (resized)
        updateGeometry();
    update();
}

QSize BadgeWidget::sizeHint() const
{
    const QSizeF size = paint::badgeSize(m_badge);
    return QSize(static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height())));
}

void BadgeWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QSizeF size = paint::badgeSize(m_badge);
    paint::drawBadge(painter, QPointF(0, (height() - size.height()) / 2.0), m_badge);
}

} // namespace tobrin

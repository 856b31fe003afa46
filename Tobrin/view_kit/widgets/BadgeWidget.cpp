/*
 * Lays out and paints a single badge, leaving measuring and drawing to the paint helpers. The
 * tooltip depends on both the badge and the present width, so it is worked out again when either
 * changes.
 */
#include "Tobrin/view_kit/widgets/BadgeWidget.h"

#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/PlainToolTip.h"

#include <QPainter>

#include <cmath>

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
    // Other changes to the badge need only a repaint, which spares the parent a new layout.
    const bool resized = badge.text != m_badge.text || badge.font != m_badge.font;
    m_badge = badge;
    if (resized)
        updateGeometry();
    // Must follow the assignment, because isElided measures m_badge. A new text at an unchanged
    // width brings no resize event, so the tooltip is set here too.
    setToolTip(isElided() ? plainToolTip(m_badge.text) : QString());
    update();
}

QSize BadgeWidget::minimumSizeHint() const
{
    return QSize(static_cast<int>(std::ceil(paint::badgeMinimumWidth(m_badge))), sizeHint().height());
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
    // Outside text (an application's name) is drawn as plain text.
    paint::drawBadge(painter, QPointF(0, (height() - paint::badgeSize(m_badge).height()) / 2.0), m_badge, width());
}

} // namespace tobrin

#include "Tobrin/platform/freedesktop/RegionSelector.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace tobrin::freedesktop {

RegionSelector::RegionSelector(QImage screen)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint)
    , m_screen(std::move(screen))
{
    setObjectName(QStringLiteral("regionSelector"));
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::CrossCursor);
    // On a scaled desktop the overlay's units are larger than the picture's pixels: it covers the picture drawn
    // at the screen's ratio, and an area picked on it is scaled back to pixels.
    const qreal ratio = QWidget::screen() ? QWidget::screen()->devicePixelRatio() : 1.0;
    m_screen.setDevicePixelRatio(ratio);
    setGeometry(QRect(QPoint(0, 0), m_screen.deviceIndependentSize().toSize()));
}

QRect RegionSelector::pixelsOf(const QRect &area) const
{
    const qreal ratio = m_screen.devicePixelRatio();
    return QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio).toRect();
}

QRect RegionSelector::areaBetween(QPoint from, QPoint to)
{
    // The pixels between the press and the release: a drag of 60 by 40 picks 60 by 40.
    return { QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
        QSize(std::abs(to.x() - from.x()), std::abs(to.y() - from.y())) };
}

void RegionSelector::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_screen);
    // Everything outside the area is dimmed, so the area stands out as it will be captured.
    painter.fillRect(rect(), QColor(0, 0, 0, 110));
    if (m_dragging) {
        const QRect area = areaBetween(m_from, m_to);
        painter.drawImage(area, m_screen, pixelsOf(area));
        painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
        painter.drawRect(area);
    }
}

void RegionSelector::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_from = m_to = event->position().toPoint();
    m_dragging = true;
    update();
}

void RegionSelector::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    m_to = event->position().toPoint();
    update();
}

void RegionSelector::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    m_to = event->position().toPoint();
    const QRect area = areaBetween(m_from, m_to);
    finish(area.width() > 1 && area.height() > 1 ? std::optional<QRect>(area) : std::nullopt);
}

void RegionSelector::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        finish(std::nullopt);
}

void RegionSelector::finish(std::optional<QRect> area)
{
    if (m_done)
        return;
    m_done = true;
    releaseKeyboard();
    hide();
    if (area)
        Q_EMIT picked(pixelsOf(*area).intersected(m_screen.rect()));
    else
        Q_EMIT cancelled();
    close();
}

} // namespace tobrin::freedesktop

#include "Tobrin/view_kit/widgets/FocusRing.h"

#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/Painting.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace tobrin {

namespace {

constexpr double kWidth = 2.0;
constexpr double kRadius = 6.0;
// Drawn just outside the control, so that its own edge stays visible.
constexpr int kOutset = 2;
// Room around the ring's edge, for the smoothing of its line at a fractional scale.
constexpr int kMargin = 1;

} // namespace

FocusRing::FocusRing(QWidget &over, const QWidget &home)
    : QWidget(&over)
    , m_home(home)
{
    setObjectName(QStringLiteral("focusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { follow(now); });
    parentWidget()->installEventFilter(this);
}

void FocusRing::follow(QWidget *focused)
{
    QWidget *target
        = focused && focused != &m_home && !m_home.isAncestorOf(focused) && parentWidget()->isAncestorOf(focused)
        ? focused
        : nullptr;
    if (target != m_target) {
        watchPlace(m_target, false);
        m_target = target;
        watchPlace(m_target, true);
    }
    place();
}

void FocusRing::watchPlace(QWidget *target, bool watch)
{
    // The control moves with every widget between it and the ring's parent (a scrolled list moves its content).
    for (QWidget *w = target; w && w != parentWidget(); w = w->parentWidget()) {
        if (watch)
            w->installEventFilter(this);
        else
            w->removeEventFilter(this);
    }
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        if (watched == parentWidget() || m_target)
            place();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::place()
{
    const QRegion seen = m_target && m_target->isVisible() ? m_target->visibleRegion() : QRegion();
    if (!seen.isEmpty()) {
        // Only the part of the control that is in sight, as a list scrolled under its edge shows it.
        const QRect box = seen.boundingRect();
        const QRect ring = QRect(m_target->mapTo(parentWidget(), box.topLeft()), box.size())
                               .adjusted(-kOutset, -kOutset, kOutset, kOutset);
        // As big as the ring within the parent, which cuts it there anyway: a move repaints only under the old
        // and the new ring, not the whole window.
        setGeometry(ring.adjusted(-kMargin, -kMargin, kMargin, kMargin) & parentWidget()->rect());
        if (ring != m_ring) {
            m_ring = ring;
            update();
        }
        raise();
    }
    setVisible(!seen.isEmpty());
}

void FocusRing::paintEvent(QPaintEvent *)
{
    if (!m_target)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(paint::qColor(palette::systemBlue.withOpacity(0.85)), kWidth);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double inset = kWidth / 2.0;
    painter.drawRoundedRect(QRectF(m_ring.translated(-pos())).adjusted(inset, inset, -inset, -inset), kRadius, kRadius);
}

} // namespace tobrin

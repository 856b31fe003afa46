#include "Tobrin/main_window/widgets/ProfileDockWidget.h"

#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/PlainToolTip.h"
#include "Tobrin/view_kit/widgets/SpringEasing.h"
#include "Tobrin/view_kit/widgets/SymbolRegistry.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace tobrin {

namespace {

constexpr double kInset = 3.0;
constexpr double kSpacing = 3.0;
constexpr double kSymbolSize = 11.0;
constexpr double kNameSpacing = 5.0;
constexpr double kVerticalPadding = 5.0;
constexpr FontSpec kNameFont { 11.0, FontWeight::bold };
constexpr double kAddSymbolSize = 10.0;

double symbolSide() { return kSymbolSize * 1.2; }

} // namespace

ProfileDockWidget::ProfileDockWidget(ProfileDockPresenter &presenter, QWidget *parent)
    : QWidget(parent)
    , m_presenter(presenter)
{
    setObjectName(QStringLiteral("profileDock"));
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A child, so whoever finishes the window's animations finds it.
    m_glide.setParent(this);
    m_glide.setEasingCurve(springEasingCurve<0.3, 0.75>());
    m_glide.setDuration(springDurationMs<0.3, 0.75>());
    m_glide.setStartValue(0.0);
    m_glide.setEndValue(1.0);
    connect(&m_glide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const auto target = activeRect();
        if (!target)
            return;
        const double t = value.toDouble();
        const auto mix = [t](double a, double b) { return a + (b - a) * t; };
        m_highlight = QRectF(
            QPointF(mix(m_highlightFrom.left(), target->left()), mix(m_highlightFrom.top(), target->top())),
            QPointF(mix(m_highlightFrom.right(), target->right()), mix(m_highlightFrom.bottom(), target->bottom())));
        update();
    });
    connect(&m_presenter, &ProfileDockPresenter::changed, this, &ProfileDockWidget::refresh);
    refresh();
    if (const auto active = activeRect())
        m_highlight = *active;
}

void ProfileDockWidget::refresh()
{
    const QRectF before = m_highlight;
    m_slots.clear();
    for (const ProfileDockPresenter::Pill &pill : m_presenter.pills())
        m_slots.append(Slot { pill, {} });
    layoutSlots();
    updateGeometry();
    const auto target = activeRect();
    if (!target) {
        m_highlight = {};
    } else if (before.isNull() || !isVisible()) {
        m_highlight = *target;
    } else if (before != *target) {
        // The state has changed already; the highlight only glides after it.
        m_highlightFrom = before;
        m_glide.stop();
        m_glide.start();
    }
    update();
}

void ProfileDockWidget::layoutSlots()
{
    const QFontMetricsF metrics(paint::uiFont(kNameFont));
    const double height = std::max(symbolSide(), metrics.height()) + 2.0 * kVerticalPadding;
    double x = kInset;
    for (Slot &slot : m_slots) {
        double width = symbolSide() + 2.0 * slot.pill.horizontalPadding;
        if (slot.pill.showsName)
            width += kNameSpacing + metrics.horizontalAdvance(slot.pill.name);
        slot.rect = QRectF(x, kInset, std::ceil(width), height);
        x += slot.rect.width() + kSpacing;
    }
    const double addHeight = kAddSymbolSize * 1.2 + 12.0;
    m_add = QRectF(x, kInset + (height - addHeight) / 2.0, kAddSymbolSize * 1.2 + 16.0, addHeight);
}

std::optional<QRectF> ProfileDockWidget::activeRect() const
{
    for (const Slot &slot : m_slots) {
        if (slot.pill.active)
            return slot.rect;
    }
    return std::nullopt;
}

QSize ProfileDockWidget::sizeHint() const
{
    const double height = m_slots.isEmpty() ? m_add.height() : m_slots.first().rect.height();
    return QSize(static_cast<int>(std::ceil(m_add.right() + kInset)), static_cast<int>(std::ceil(height + 2 * kInset)));
}

QRectF ProfileDockWidget::pillRect(const QString &profileId) const
{
    for (const Slot &slot : m_slots) {
        if (slot.pill.profileId == profileId)
            return slot.rect;
    }
    return {};
}

QRectF ProfileDockWidget::addButtonRect() const { return m_add; }

void ProfileDockWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paint::roundedCard(painter, QRectF(rect()), 9.0, palette::black.withOpacity(0.45), palette::divider, 1.0);

    if (!m_highlight.isNull()) {
        paint::shadow(painter, m_highlight, 7.0, 6, paint::qColor(palette::mintTeal.withOpacity(0.3)));
        paint::roundedCard(
            painter, m_highlight, 7.0, palette::white.withOpacity(0.12), palette::mintTeal.withOpacity(0.65), 1.0);
    }

    const QFont nameFont = paint::uiFont(kNameFont);
    const QFontMetricsF metrics(nameFont);
    for (const Slot &slot : m_slots) {
        const ProfileDockPresenter::Pill &pill = slot.pill;
        const double side = symbolSide();
        double x = slot.rect.left() + pill.horizontalPadding;
        SymbolRegistry::draw(painter, QRectF(x, slot.rect.center().y() - side / 2.0, side, side), pill.symbol,
            kSymbolSize, paint::qColor(pill.symbolColour));
        if (pill.showsName) {
            x += side + kNameSpacing;
            painter.setFont(nameFont);
            painter.setPen(Qt::white);
            // A profile's name comes from the user; it is drawn as plain text.
            painter.drawText(QRectF(x, slot.rect.top(), metrics.horizontalAdvance(pill.name) + 1.0, slot.rect.height()),
                Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, pill.name);
        }
    }

    paint::roundedCard(painter, m_add, 6.0, palette::white.withOpacity(0.05));
    SymbolRegistry::draw(painter, m_add, ProfileDockPresenter::addSymbol, kAddSymbolSize,
        paint::qColor(palette::white.withOpacity(0.65)));
}

void ProfileDockWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF at = event->position();
    if (m_add.contains(at)) {
        m_presenter.add();
        return;
    }
    for (const Slot &slot : m_slots) {
        if (slot.rect.contains(at)) {
            m_presenter.choose(slot.pill.profileId);
            return;
        }
    }
}

void ProfileDockWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    const bool overButton = m_add.contains(at)
        || std::any_of(m_slots.cbegin(), m_slots.cend(), [&](const Slot &s) { return s.rect.contains(at); });
    setCursor(overButton ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ProfileDockWidget::leaveEvent(QEvent *) { unsetCursor(); }

bool ProfileDockWidget::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        QString tip;
        if (m_add.contains(help->pos()))
            tip = ProfileDockPresenter::addTooltip.toString();
        for (const Slot &slot : m_slots) {
            if (slot.rect.contains(help->pos()))
                tip = slot.pill.tooltip;
        }
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), plainToolTip(tip), this);
        return true;
    }
    return QWidget::event(event);
}

} // namespace tobrin

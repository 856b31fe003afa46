/*
 * Draws a whole keyboard from a KeyboardModel and feeds hover and clicks back to it. Each change
 * the model reports is compared with the looks, container width, well tint and callout kept from
 * the last one, so that only the areas that differ are repainted. Painting then reads those kept
 * looks, while geometry and chassis colours come straight from the model. The geometry knows
 * nothing of the widget's centring, so origin() is added on the way out to widget coordinates and
 * taken off on the way in. A change of selection also starts a spring, whose progress bends the
 * scale of two keys and the callout's opacity until it ends.
 */
#include "Tobrin/studio_keyboard/widgets/MacBookAirKeyboardView.h"

#include "Tobrin/studio_keyboard/widgets/KeyCalloutBubble.h"
#include "Tobrin/studio_keyboard/widgets/KeyFacePainter.h"
#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/SpringEasing.h"
#include "Tobrin/view_kit/widgets/SymbolRegistry.h"

#include <QHelpEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

// The selection's spring: response 0.3 s, damping fraction 0.75.
constexpr double kSpringResponse = 0.3;
constexpr double kSpringDamping = 0.75;
// The callout's top edge stands this far above the selected key's top edge.
constexpr double kCalloutLift = 46.0;
// pictureScale starts the key that lost the selection from this scale, because by then its look
// already holds the new resting scale and no longer the old one.
constexpr double kSelectedScale = 1.03;

QLinearGradient threeStops(const QRectF &rect, const std::array<Srgb, 3> &stops)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0.0, paint::qColor(stops[0]));
    gradient.setColorAt(0.5, paint::qColor(stops[1]));
    gradient.setColorAt(1.0, paint::qColor(stops[2]));
    return gradient;
}

QLinearGradient twoStops(const QRectF &rect, const Gradient &g)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0.0, paint::qColor(g.top));
    gradient.setColorAt(1.0, paint::qColor(g.bottom));
    return gradient;
}

} // namespace

// The model is held by reference and must outlive the widget. The kept state is filled here so
// that the first change has something to compare with, and the selected index is set directly, so
// a key already selected starts no spring.
MacBookAirKeyboardView::MacBookAirKeyboardView(KeyboardModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_modelChanged(*this, [this] { modelChanged(); })
{
    setObjectName(u"studioKeyboard"_s);
    // Without tracking, move events arrive only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_model.resolveLooks(m_looks);
    m_containerWidth = m_model.geometry().containerWidth();
    m_wellTint = m_model.chassisLook().wellTint;
    m_calloutKey = m_model.calloutKey();
    m_calloutLines = m_model.calloutLines();
    if (const std::optional<FKey> selected = m_model.selectedKey())
        m_selectedIndex = studioKeyIndex(*selected);
    connect(&m_model, &KeyboardModel::changed, &m_modelChanged, &ShownRefresh::request);
    fitHeight();
}

MacBookAirKeyboardView::~MacBookAirKeyboardView() = default;

// The offset from chassis to widget coordinates. An 840-point chassis in a 1000-point widget gives
// 80; in an 800-point widget the halved difference is -20 and is held at 0, so the chassis keeps
// its left edge and overflows on the right.
QPointF MacBookAirKeyboardView::origin() const
{
    // The chassis is as wide as the widget unless its rows need more; a wider widget centres it.
    return { std::max(0.0, (width() - m_model.geometry().chassisRect().width()) / 2.0), 0.0 };
}

QRectF MacBookAirKeyboardView::keyRect(int keyIndex) const
{
    return m_model.geometry().rect(keyIndex).translated(origin());
}

// The inverse of keyRect: the offset is subtracted, since the geometry tests points in chassis
// coordinates. Empty where the geometry finds no key.
std::optional<int> MacBookAirKeyboardView::keyAt(QPointF point) const
{
    return m_model.geometry().keyAt(point - origin());
}

QString MacBookAirKeyboardView::toolTipAt(QPointF point) const
{
    const std::optional<int> key = keyAt(point);
    return key ? m_model.tooltip(*key) : QString();
}

// The callout's resting area in widget coordinates, used for repaints. paintCallout computes the
// same place in chassis coordinates, so a change to one must be made in the other. The result
// follows m_calloutKey and m_calloutLines as they are at the moment of the call.
QRectF MacBookAirKeyboardView::calloutRect() const
{
    if (!m_calloutKey)
        return {};
    const QSizeF size = KeyCalloutBubble(m_calloutLines).size();
    const QRectF key = keyRect(*m_calloutKey);
    return { QPointF(key.center().x() - size.width() / 2.0, key.top() - kCalloutLift), size };
}

QSize MacBookAirKeyboardView::sizeHint() const
{
    // As wide as the studio lets it be; a layout that offers less is taken as it is.
    return { 840, static_cast<int>(std::ceil(m_model.geometry().chassisRect().height())) };
}

// Just the width is the narrowest one; the height is that of the present geometry, to which
// fitHeight pins the widget.
QSize MacBookAirKeyboardView::minimumSizeHint() const
{
    // The narrowest keyboard: 32-point units.
    const double narrowest = KeyboardGeometry::kTotalRowUnits * KeyboardGeometry::kMinimumUnitWidth
        + (KeyboardGeometry::kTotalRowUnits - 1.0) * KeyboardGeometry::kInterKeyGap
        + 2.0 * (KeyboardGeometry::kWellPadding + KeyboardGeometry::kChassisSidePadding);
    return { static_cast<int>(std::ceil(narrowest)), sizeHint().height() };
}

void MacBookAirKeyboardView::fitHeight()
{
    const int height = static_cast<int>(std::ceil(m_model.geometry().chassisRect().height()));
    // Setting the height resizes the widget, and resizeEvent calls this method again; the test
    // ends that round once the heights agree.
    if (minimumHeight() != height || maximumHeight() != height)
        setFixedHeight(height);
}

// The key's area widened by the painter's reach, so that glows, shadow and an enlarged key are
// repainted in full and leave no remains outside the key's rectangle.
QRectF MacBookAirKeyboardView::dirtyRect(int keyIndex) const
{
    const double reach = KeyFacePainter::kReach;
    return keyRect(keyIndex).adjusted(-reach, -reach, reach, reach);
}

// Brings the kept state up to date and schedules repaints for what differs. update() merely
// schedules, so the looks stored after those calls are the ones painted.
void MacBookAirKeyboardView::modelChanged()
{
    selectionChanged();
    std::array<KeyLook, kStudioKeyCount> looks;
    m_model.resolveLooks(looks);
    const KeyboardGeometry &geometry = m_model.geometry();
    const ChassisLook chassis = m_model.chassisLook();
    // A new width moves the keys, and the well's tint lies behind them all, so neither can be
    // covered by repainting single keys.
    const bool everything = geometry.containerWidth() != m_containerWidth || chassis.wellTint != m_wellTint;
    m_containerWidth = geometry.containerWidth();
    m_wellTint = chassis.wellTint;
    if (everything) {
        fitHeight();
        update();
    } else {
        for (int i = 0; i < kStudioKeyCount; ++i) {
            if (looks[static_cast<std::size_t>(i)] != m_looks[static_cast<std::size_t>(i)])
                update(dirtyRect(i).toAlignedRect());
        }
    }
    m_looks = looks;

    const std::optional<int> calloutKey = m_model.calloutKey();
    const QStringList lines = m_model.calloutLines();
    if (calloutKey != m_calloutKey || lines != m_calloutLines) {
        // Called before and after the members change: first for the area the old callout leaves,
        // then for the one the new callout takes. The margin of 24 covers its growth with the
        // key's scale. With no callout the empty rectangle grows to 48 by 48 around the widget's
        // corner, which costs a small extra repaint.
        update(calloutRect().adjusted(-24, -24, 24, 24).toAlignedRect());
        m_calloutKey = calloutKey;
        m_calloutLines = lines;
        update(calloutRect().adjusted(-24, -24, 24, 24).toAlignedRect());
    }
}

// Starts the spring from the old selected key to the new one. Either may be absent: with no new
// selection just the old key settles back, and with no old one just the new key grows.
void MacBookAirKeyboardView::selectionChanged()
{
    const std::optional<FKey> selected = m_model.selectedKey();
    const std::optional<int> index = selected ? studioKeyIndex(*selected) : std::optional<int>();
    if (index == m_selectedIndex)
        return;
    m_deselectedIndex = m_selectedIndex;
    m_selectedIndex = index;
    // One animation, owned by the widget, is reused. stop() does not emit finished, so the handler
    // that ends the spring does not run for an interrupted one.
    if (m_selectionSpring)
        m_selectionSpring->stop();
    else
        m_selectionSpring = new QVariantAnimation(this);
    QVariantAnimation &spring = *m_selectionSpring;
    spring.setStartValue(0.0);
    spring.setEndValue(1.0);
    spring.setDuration(springDurationMs<kSpringResponse, kSpringDamping>());
    spring.setEasingCurve(springEasingCurve<kSpringResponse, kSpringDamping>());
    // The reused animation still has the handlers of the previous run; without this they would
    // pile up with each selection.
    disconnect(&spring, nullptr, this, nullptr);
    connect(&spring, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_springProgress = value.toDouble();
        for (const std::optional<int> &key : { m_selectedIndex, m_deselectedIndex }) {
            if (key)
                update(dirtyRect(*key).toAlignedRect());
        }
        update(calloutRect().adjusted(-24, -24, 24, 24).toAlignedRect());
    });
    // From here pictureScale returns the plain look scale. The full update also redraws a key that
    // dropped out of both indexes when the selection moved on in mid-spring.
    connect(&spring, &QVariantAnimation::finished, this, [this] {
        m_springRunning = false;
        m_springProgress = 1.0;
        m_deselectedIndex.reset();
        update();
    });
    m_springProgress = 0.0;
    m_springRunning = true;
    spring.start();
}

// The scale to draw a key at now. Halfway through the spring, a newly selected key with a look
// scale of 1.03 gets 1.0 + 0.03 * 0.5 = 1.015, and a deselected one with a look scale of 1.0 gets
// 1.03 - 0.03 * 0.5 = 1.015. Other keys, and all keys once the spring has ended, take their look's
// scale.
double MacBookAirKeyboardView::pictureScale(int keyIndex, const KeyLook &look) const
{
    if (!m_springRunning)
        return look.scale;
    if (keyIndex == m_selectedIndex)
        return 1.0 + (look.scale - 1.0) * m_springProgress;
    if (keyIndex == m_deselectedIndex)
        return kSelectedScale + (look.scale - kSelectedScale) * m_springProgress;
    return look.scale;
}

void MacBookAirKeyboardView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The width is offered first because the geometry, and with it the height fitHeight reads, may
    // depend on it.
    m_model.offerWidth(width());
    fitHeight();
}

// Works in chassis coordinates; paintEvent has already moved the painter by origin(). The layers
// go from back to front, so their order matters.
void MacBookAirKeyboardView::paintChassis(QPainter &painter) const
{
    const KeyboardGeometry &geometry = m_model.geometry();
    const ChassisLook look = m_model.chassisLook();
    const QRectF chassis = geometry.chassisRect();
    const double radius = KeyboardGeometry::kChassisCornerRadius;

    painter.setPen(Qt::NoPen);
    painter.setBrush(threeStops(chassis, look.chassis));
    painter.drawRoundedRect(chassis, radius, radius);
    // The chassis's own shadow falls outside its outline, which clips it away, so it is not drawn. Of the 1-point
    // border only the inner half shows.
    painter.setPen(QPen(QBrush(threeStops(chassis, look.border)), 0.5));
    painter.setBrush(Qt::NoBrush);
    // A 0.5 pen centred 0.25 inside the outline covers exactly the first half point inwards; the
    // radius shrinks by the same 0.25 to keep the corners concentric.
    painter.drawRoundedRect(chassis.adjusted(0.25, 0.25, -0.25, -0.25), radius - 0.25, radius - 0.25);

    // The header: a dot at the left, the slot in the middle, the logo at the right, on one line.
    const QRectF header = geometry.headerRect();
    // This comes to half of kHeaderHeight plus 1: a height of 40 would give 12 + 9 = 21 below the
    // header's top. Dot, slot and logo are all centred on it.
    const double line = header.top() + 12.0 + (KeyboardGeometry::kHeaderHeight - 22.0) / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(paint::qColor(look.headerDot));
    // The centre is 18 plus the radius of 2 from the left, so the dot's edge stands 18 in, as the
    // logo's does on the right.
    painter.drawEllipse(QPointF(header.left() + 18.0 + 2.0, line), 2.0, 2.0);
    const QRectF slot(header.center().x() - 36.0, line - 2.25, 72.0, 4.5);
    painter.setBrush(paint::qColor(look.slotFill));
    painter.drawRoundedRect(slot, 2.25, 2.25);
    painter.setPen(QPen(QBrush(twoStops(slot, look.slotStroke)), 0.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(slot, 2.25, 2.25);
    const double logo = 11.0 * 1.15;
    SymbolRegistry::draw(painter, QRectF(header.right() - 18.0 - logo, line - logo / 2.0, logo, logo), look.logoSymbol,
        logo, paint::qColor(look.logoColor));

    // The well: its dark fill, the backlight's tint, the stroke, and a shade along its top edge.
    const QRectF well = geometry.wellRect();
    const double wellRadius = KeyboardGeometry::kWellCornerRadius;
    painter.setPen(Qt::NoPen);
    painter.setBrush(paint::qColor(look.wellFill));
    painter.drawRoundedRect(well, wellRadius, wellRadius);
    if (look.wellTint) {
        painter.setBrush(paint::qColor(*look.wellTint));
        painter.drawRoundedRect(well, wellRadius, wellRadius);
    }
    painter.setPen(QPen(QBrush(threeStops(well, look.wellStroke)), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(well, wellRadius, wellRadius);
    const QRectF shade(well.left(), well.top(), well.width(), 7.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(twoStops(shade, look.wellTopShade));
    painter.drawRoundedRect(shade, wellRadius, wellRadius);
}

void MacBookAirKeyboardView::paintCallout(QPainter &painter) const
{
    if (!m_calloutKey)
        return;
    const KeyCalloutBubble bubble(m_calloutLines);
    // Taken from the geometry and not from keyRect, as the painter already carries the origin and
    // would otherwise apply it twice.
    const QRectF key = m_model.geometry().rect(*m_calloutKey);
    const QSizeF size = bubble.size();
    const QPointF topLeft(key.center().x() - size.width() / 2.0, key.top() - kCalloutLift);
    // The callout is part of the key: it takes the key's scale, and fades in with the selection's spring.
    const double scale = pictureScale(*m_calloutKey, m_looks[static_cast<std::size_t>(*m_calloutKey)]);
    painter.save();
    // A spring damped below 1 swings past its end value, so the progress can exceed 1 while an
    // opacity may not. A callout on any key but the selected one is shown at full opacity.
    painter.setOpacity(
        std::clamp(m_springRunning && m_calloutKey == m_selectedIndex ? m_springProgress : 1.0, 0.0, 1.0));
    // Scaling about the key's centre, not the bubble's, keeps the bubble in place relative to the
    // key as both grow.
    painter.translate(key.center());
    painter.scale(scale, scale);
    painter.translate(-key.center());
    bubble.paint(painter, topLeft);
    painter.restore();
}

void MacBookAirKeyboardView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(origin());
    const KeyboardGeometry &geometry = m_model.geometry();
    // Nothing shows outside the chassis; the keys stay clear of its rounded corners, so its rectangle will do.
    painter.setClipRect(geometry.chassisRect());
    // The exposed area is moved into chassis coordinates to be compared with the geometry's
    // rectangles.
    const QRectF exposed = QRectF(event->rect()).translated(-origin());
    paintChassis(painter);

    // Row by row from the top; within a row the keys with a higher z-index come last.
    const std::span<const StudioKey> keys = studioKeys();
    std::array<int, kStudioKeyCount> order;
    for (int i = 0; i < kStudioKeyCount; ++i)
        order[static_cast<std::size_t>(i)] = i;
    // The row decides first, so a raised key still lies under the row below it. The stable sort
    // keeps keys of equal z-index in their index order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const StudioKey &ka = keys[static_cast<std::size_t>(a)];
        const StudioKey &kb = keys[static_cast<std::size_t>(b)];
        if (ka.row != kb.row)
            return ka.row < kb.row;
        return m_looks[static_cast<std::size_t>(a)].zIndex < m_looks[static_cast<std::size_t>(b)].zIndex;
    });
    const double reach = KeyFacePainter::kReach;
    for (const int i : order) {
        const QRectF rect = geometry.rect(i);
        // Tested with the same reach as dirtyRect: a key whose glow alone touches the exposed area
        // must be drawn again too.
        if (!exposed.intersects(rect.adjusted(-reach, -reach, reach, reach)))
            continue;
        const KeyLook &look = m_looks[static_cast<std::size_t>(i)];
        KeyFacePainter::paint(painter, keys[static_cast<std::size_t>(i)], look, rect, pictureScale(i, look));
    }
    // Last, so that no key covers the callout.
    paintCallout(painter);
}

bool MacBookAirKeyboardView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const std::optional<int> key = keyAt(help->pos());
        const QString text = key ? m_model.tooltip(*key) : QString();
        if (text.isEmpty()) {
            QToolTip::hideText();
            // An ignored tooltip event is offered by Qt to the parent widget, which may have a
            // text of its own.
            event->ignore();
            return true;
        }
        // Shown as escaped text, so nothing in it is ever read as markup.
        QToolTip::showText(help->globalPos(), u"<p style=\"white-space:pre\">"_s + text.toHtmlEscaped() + u"</p>"_s,
            this, keyRect(*key).toAlignedRect());
        return true;
    }
    return QWidget::event(event);
}

// Keeps hoverEnter and hoverLeave in pairs. The model hears of a change of key, not of each move
// within one, and moving off the keys gives a leave alone.
void MacBookAirKeyboardView::mouseMoveEvent(QMouseEvent *event)
{
    const std::optional<int> key = keyAt(event->position());
    if (key != m_pointerKey) {
        // Leaving a key clears the hover before the next key takes it.
        if (m_pointerKey)
            m_model.hoverLeave();
        m_pointerKey = key;
        if (key)
            m_model.hoverEnter(*key);
    }
    QWidget::mouseMoveEvent(event);
}

void MacBookAirKeyboardView::leaveEvent(QEvent *event)
{
    // Nothing is sent if the pointer had already left the last key inside the widget, as
    // mouseMoveEvent has then reported it.
    if (m_pointerKey) {
        m_pointerKey.reset();
        m_model.hoverLeave();
    }
    QWidget::leaveEvent(event);
}

// Remembers the key under a left press for the release to compare, or none if the press missed the
// keys. Qt's default double-click handler calls this method, so the second of two quick clicks
// counts as well.
void MacBookAirKeyboardView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressedOn = keyAt(event->position());
    QWidget::mousePressEvent(event);
}

void MacBookAirKeyboardView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // A click is a press and a release on the same key, as a button's.
        const std::optional<int> key = keyAt(event->position());
        // The first test is needed because two empty values compare equal: a press and release
        // both off the keys would otherwise pass and read an absent key.
        if (key && key == m_pressedOn)
            m_model.click(*key);
        m_pressedOn.reset();
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace tobrin

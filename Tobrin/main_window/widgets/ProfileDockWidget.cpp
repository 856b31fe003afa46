/*
 * Lays out, paints and hit-tests a row of profile pills with plain rectangles instead of child
 * widgets. A presenter change leads to refresh, which rebuilds the slots, has layoutSlots decide
 * what is shown and where, and starts the highlight's glide; a resize repeats the layout and
 * places the highlight at once. Painting, clicks, the cursor and tooltips all read the rectangles
 * that layoutSlots left, so it must run after any change to the slots or the width. Clicks go to
 * the presenter and change nothing here directly.
 */
#include "Tobrin/main_window/widgets/ProfileDockWidget.h"

#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/DarkChrome.h"
#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/PlainToolTip.h"
#include "Tobrin/view_kit/widgets/ShownRefresh.h"
#include "Tobrin/view_kit/widgets/SpringEasing.h"
#include "Tobrin/view_kit/widgets/SymbolRegistry.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMenu>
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
constexpr QStringView kMoreSymbol = u"chevron.down";
constexpr QStringView kMoreTooltip = u"More profiles";

double symbolSide() { return kSymbolSize * 1.2; }
double buttonWidth() { return kAddSymbolSize * 1.2 + 16.0; }
// The taller of the symbol box (13.2) and the name's line, plus 5 above and below.
double pillHeight()
{
    return std::max(symbolSide(), QFontMetricsF(paint::uiFont(kNameFont)).height()) + 2.0 * kVerticalPadding;
}

} // namespace

ProfileDockWidget::ProfileDockWidget(ProfileDockPresenter &presenter, QWidget *parent)
    : QWidget(parent)
    , m_presenter(presenter)
{
    setObjectName(QStringLiteral("profileDock"));
    // Without tracking, moves arrive only while a button is held, and the cursor would not change
    // on hover.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A child, so whoever finishes the window's animations finds it.
    m_glide.setParent(this);
    m_glide.setEasingCurve(springEasingCurve<0.3, 0.75>());
    m_glide.setDuration(springDurationMs<0.3, 0.75>());
    m_glide.setStartValue(0.0);
    m_glide.setEndValue(1.0);
    connect(&m_glide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        // The target is read afresh on each tick, so the glide ends where the active pill is now.
        // Each edge is mixed by itself, which lets the highlight change width on the way: a left
        // edge going from 3 to 103 stands at 53 when t is 0.5. Nothing clamps t, so a value above
        // 1 carries the edges past the target.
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
    // Off screen, a change waits for the next show.
    connect(&m_presenter, &ProfileDockPresenter::changed, new ShownRefresh(*this, [this] { refresh(); }),
        &ShownRefresh::request);
    refresh();
    if (const auto active = activeRect())
        m_highlight = *active;
}

// The highlight has three outcomes: cleared without an active pill, placed at once when it had no
// place yet or the dock is not visible, and otherwise sent gliding if the target moved. It starts
// from where it is drawn now, so a change in mid-glide carries on from there without a jump.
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

// Decides which pills are shown, then places them, the buttons and the capsule from left to right.
// Example: pills of 90 (active), 40 and 40 need 213, and the dock is 205 wide. Room is 205 - 6 -
// 56 - 3 = 140; the active pill takes 93, the next 43, and the last does not fit in the remaining
// 4. The content then measures 201, and everything shifts right by 2.
void ProfileDockWidget::layoutSlots()
{
    const double height = pillHeight();
    for (Slot &slot : m_slots) {
        // The active pill names its profile whole while there is room.
        slot.width = pillWidth(slot.pill, true);
        slot.shown = true;
    }
    // A dock without a width yet is laid out whole, and the half pixel keeps rounding from folding
    // a pill that fits.
    if (width() > 0 && width() + 0.5 < naturalWidth() && !m_slots.isEmpty()) {
        // The active pill first, then the others in dock order as long as they fit beside the two buttons.
        double room = width() - 2.0 * kInset - 2.0 * buttonWidth() - kSpacing;
        for (Slot &slot : m_slots)
            slot.shown = false;
        for (Slot &slot : m_slots) {
            if (slot.pill.active) {
                slot.shown = true;
                room -= slot.width + kSpacing;
            }
        }
        for (Slot &slot : m_slots) {
            if (slot.shown)
                continue;
            // Stops at the first pill that does not fit instead of trying narrower ones further
            // on, so the folded ones are always the last of the inactive pills.
            if (slot.width + kSpacing > room)
                break;
            slot.shown = true;
            room -= slot.width + kSpacing;
        }
        // Only a dock given less than its active pill whole shortens that pill's name, by what is missing.
        for (Slot &slot : m_slots) {
            // Room is what the dock lacks, as a negative number: at -7 a pill of 90 becomes 83. It
            // stops at the width of the shortened name, even if the content is then wider than the
            // dock.
            if (slot.pill.active && room < 0.0)
                slot.width = std::max(slot.width + std::floor(room), pillWidth(slot.pill, false));
        }
    }
    double x = kInset;
    for (Slot &slot : m_slots) {
        // A folded pill gets a null rectangle, which contains no point; mouseMoveEvent and
        // pillRect rely on that.
        slot.rect = slot.shown ? QRectF(x, kInset, slot.width, height) : QRectF();
        if (slot.shown)
            x += slot.width + kSpacing;
    }
    const double addHeight = kAddSymbolSize * 1.2 + 12.0;
    const double buttonTop = kInset + (height - addHeight) / 2.0;
    const bool folds = std::any_of(m_slots.cbegin(), m_slots.cend(), [](const Slot &slot) { return !slot.shown; });
    m_more = folds ? QRectF(x, buttonTop, buttonWidth(), addHeight) : QRectF();
    if (folds)
        x += buttonWidth() + kSpacing;
    m_add = QRectF(x, buttonTop, buttonWidth(), addHeight);
    // Pills fold whole, so a folded dock can be given up to a pill's width more than it shows: what it shows sits
    // in the middle of it, as the dock sits in the middle of the header.
    const double content = m_add.right() + kInset;
    // Whole pixels keep the edges sharp, and content wider than the dock stays at the left edge.
    const double shift = std::max(0.0, std::floor((width() - content) / 2.0));
    for (Slot &slot : m_slots) {
        if (slot.shown)
            slot.rect.translate(shift, 0.0);
    }
    if (folds)
        m_more.translate(shift, 0.0);
    m_add.translate(shift, 0.0);
    // Qualified, since the local height is the pill's.
    m_capsule = QRectF(shift, 0.0, content, QWidget::height());
}

double ProfileDockWidget::naturalWidth() const
{
    // Every pill whole, whatever the dock was given last.
    double width = 2.0 * kInset + buttonWidth();
    for (const Slot &slot : m_slots)
        width += pillWidth(slot.pill, true) + kSpacing;
    return width;
}

// Empty only when no pill is active, as layoutSlots shows the active one at any width.
std::optional<QRectF> ProfileDockWidget::activeRect() const
{
    for (const Slot &slot : m_slots) {
        if (slot.pill.active && slot.shown)
            return slot.rect;
    }
    return std::nullopt;
}

QStringList ProfileDockWidget::foldedProfiles() const
{
    QStringList out;
    for (const Slot &slot : m_slots) {
        if (!slot.shown)
            out.append(slot.pill.profileId);
    }
    return out;
}

QSize ProfileDockWidget::sizeHint() const
{
    // Without pills the add button sets the height, so layoutSlots must have run before; the
    // constructor sees to it through refresh.
    const double height = m_slots.isEmpty() ? m_add.height() : pillHeight();
    return QSize(static_cast<int>(std::ceil(naturalWidth())), static_cast<int>(std::ceil(height + 2 * kInset)));
}

// Rounded up to whole pixels, so the measured name fits. With a padding of 8 and a name 40.5 wide:
// 13.2 + 16 + 5 + 40.5 = 74.7, which gives 75.
double ProfileDockWidget::pillWidth(const ProfileDockPresenter::Pill &pill, bool nameWhole)
{
    double width = symbolSide() + 2.0 * pill.horizontalPadding;
    if (pill.showsName) {
        const QFont font = paint::uiFont(kNameFont);
        width += kNameSpacing
            + (nameWhole ? QFontMetricsF(font).horizontalAdvance(pill.name) : paint::leastTextWidth(font, pill.name));
    }
    return std::ceil(width);
}

int ProfileDockWidget::widthWithActive(bool nameWhole) const
{
    // The active pill, the "more" button and the add button.
    double width = 2.0 * kInset + 2.0 * buttonWidth() + kSpacing;
    for (const Slot &slot : m_slots) {
        if (slot.pill.active)
            width += pillWidth(slot.pill, nameWhole) + kSpacing;
    }
    // The natural width is the cap, since a dock with few pills may need no "more" button: a
    // single active pill of 90 gives 158 here, but whole it takes only 127.
    return std::min(static_cast<int>(std::ceil(width)), sizeHint().width());
}

int ProfileDockWidget::foldedWidth() const { return widthWithActive(true); }

QSize ProfileDockWidget::minimumSizeHint() const { return QSize(widthWithActive(false), sizeHint().height()); }

void ProfileDockWidget::resizeEvent(QResizeEvent *)
{
    layoutSlots();
    // A running glide would start from a rectangle of the old layout, so it ends here and the
    // highlight jumps to its pill.
    m_glide.stop();
    m_highlight = activeRect().value_or(QRectF());
}

void ProfileDockWidget::showFoldedMenu()
{
    // The menu deletes itself on closing, which clears the QPointer; this removes one that is
    // still there.
    delete m_menu.data();
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("foldedProfiles"));
    chrome::darkMenu(*m_menu);
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const Slot &slot : m_slots) {
        if (slot.shown)
            continue;
        // A profile's name comes from the user; menu entries show it as plain text (an ampersand stays one).
        QAction *entry = m_menu->addAction(QString(slot.pill.name).replace(u'&', QStringLiteral("&&")));
        entry->setObjectName(QStringLiteral("profile:") + slot.pill.profileId);
        // The id is captured by value: popup returns at once, and refresh may replace the slots
        // while the menu is open.
        connect(entry, &QAction::triggered, this, [this, id = slot.pill.profileId] { m_presenter.choose(id); });
    }
    m_menu->popup(mapToGlobal(m_more.bottomLeft().toPoint()));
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

// Painted from back to front: capsule, highlight, then symbols and names, so the highlight never
// covers a name.
void ProfileDockWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paint::roundedCard(painter, m_capsule, 9.0, palette::black.withOpacity(0.45), palette::divider, 1.0);

    if (!m_highlight.isNull()) {
        paint::shadow(painter, m_highlight, 7.0, 6, paint::qColor(palette::mintTeal.withOpacity(0.3)));
        paint::roundedCard(
            painter, m_highlight, 7.0, palette::white.withOpacity(0.12), palette::mintTeal.withOpacity(0.65), 1.0);
    }

    const QFont nameFont = paint::uiFont(kNameFont);
    for (const Slot &slot : m_slots) {
        if (!slot.shown)
            continue;
        const ProfileDockPresenter::Pill &pill = slot.pill;
        const double side = symbolSide();
        double x = slot.rect.left() + pill.horizontalPadding;
        SymbolRegistry::draw(painter, QRectF(x, slot.rect.center().y() - side / 2.0, side, side), pill.symbol,
            kSymbolSize, paint::qColor(pill.symbolColour));
        if (pill.showsName) {
            x += side + kNameSpacing;
            painter.setFont(nameFont);
            painter.setPen(Qt::white);
            // A profile's name comes from the user; it is drawn as plain text, and the tooltip gives it whole.
            const double room = slot.rect.right() - pill.horizontalPadding - x;
            // The extra half pixel keeps a name that just fits from being elided through rounding.
            paint::elidedText(painter, QRectF(x, slot.rect.top(), room + 0.5, slot.rect.height()),
                Qt::AlignVCenter | Qt::AlignLeft, pill.name);
        }
    }

    if (!m_more.isNull()) {
        paint::roundedCard(painter, m_more, 6.0, palette::white.withOpacity(0.05));
        SymbolRegistry::draw(
            painter, m_more, kMoreSymbol.toString(), kAddSymbolSize, paint::qColor(palette::white.withOpacity(0.65)));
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
    if (m_more.contains(at)) {
        showFoldedMenu();
        return;
    }
    for (const Slot &slot : m_slots) {
        if (slot.shown && slot.rect.contains(at)) {
            // Choosing may bring a change that rebuilds m_slots, so the loop must not go on after
            // it.
            m_presenter.choose(slot.pill.profileId);
            return;
        }
    }
}

void ProfileDockWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    const bool overButton = m_add.contains(at) || m_more.contains(at)
        || std::any_of(m_slots.cbegin(), m_slots.cend(), [&](const Slot &s) { return s.rect.contains(at); });
    setCursor(overButton ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ProfileDockWidget::leaveEvent(QEvent *) { unsetCursor(); }

// The dock is a single widget with many tips, so the tip is looked up by position. Over a gap none
// is found and a tip still showing is hidden. Returning true keeps QWidget from handling the event
// as well.
bool ProfileDockWidget::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        QString tip;
        if (m_add.contains(help->pos()))
            tip = ProfileDockPresenter::addTooltip.toString();
        if (m_more.contains(help->pos()))
            tip = kMoreTooltip.toString();
        for (const Slot &slot : m_slots) {
            if (slot.shown && slot.rect.contains(help->pos()))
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

/*
 * Draws and sizes the pressable line of an action, and builds from it the plain row with a test
 * button beneath. ActionRowButton paints everything itself from the entry it was last given, so
 * its size hints and its painting must use the same column widths and fonts. ActionRowWidget sends
 * presses to the presenter and changes its own look only when showEntry() brings the new state
 * back.
 */
#include "Tobrin/configuration_views/widgets/ActionRowWidget.h"

#include "Tobrin/configuration_views/widgets/PickerPainting.h"
#include "Tobrin/configuration_views/widgets/TestActionButton.h"
#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/PlainToolTip.h"
#include "Tobrin/view_kit/widgets/SymbolRegistry.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

// These widths fix the columns from left to right: the text starts at 20 + kRadioSide + 12 + 16 +
// 12, that is 60 + kRadioSide. Both size hints and paintEvent() add them up separately, so a new
// column has to go into all three.
constexpr double kPadH = 20.0;
constexpr double kSpacing = 12.0;
constexpr double kIconBox = 16.0;

// A selected title is bold and so usually wider, which is why a change of selection counts as a
// change of size in setEntry().
FontSpec titleFont(bool selected) { return { 13.0, selected ? FontWeight::bold : FontWeight::medium }; }
const FontSpec kSubtitleFont { 10.0, FontWeight::regular };

} // namespace

ActionRowButton::ActionRowButton(QWidget *parent)
    : ActionRowButton(Style {}, parent)
{
}

ActionRowButton::ActionRowButton(const Style &style, QWidget *parent)
    : QAbstractButton(parent)
    , m_style(style)
{
    setCursor(Qt::PointingHandCursor);
    // A card's header is as wide as its content, but gives way (eliding) in a narrow panel.
    setSizePolicy(style.hugsContent ? QSizePolicy::Maximum : QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Compares only the fields this button draws; if those are equal, m_entry stays as it was, even
// when another field such as showsTestButton differs. A new symbol alone needs a repaint but no
// new layout, because its box has a fixed size.
void ActionRowButton::setEntry(const ActionPickerPresenter::Entry &entry)
{
    const bool resized = entry.subtitle.isEmpty() != m_entry.subtitle.isEmpty() || entry.title != m_entry.title
        || entry.badge != m_entry.badge || entry.selected != m_entry.selected;
    if (entry.title == m_entry.title && entry.subtitle == m_entry.subtitle && entry.symbol == m_entry.symbol
        && entry.badge == m_entry.badge && entry.selected == m_entry.selected)
        return;
    m_entry = entry;
    setText(entry.title);
    if (resized)
        updateGeometry();
    update();
}

QSize ActionRowButton::sizeHint() const { return sizeHintFor(m_style.hugsContent); }

QSize ActionRowButton::sizeHintFor(bool hugging) const
{
    double height = QFontMetricsF(paint::uiFont(titleFont(true))).height();
    if (!m_entry.subtitle.isEmpty())
        height += 2.0 + QFontMetricsF(paint::uiFont(kSubtitleFont)).height();
    height = std::max(height, picker::kRadioSide);
    // For a row this is only a preferred width; its Expanding policy lets the layout make it wider
    // or narrower.
    int width = 300;
    if (hugging) {
        // Up to the end of the title and its badge (or the subtitle, when longer).
        double content = picker::naturalWidth(picker::TitleLine {
            .title = m_entry.title, .font = titleFont(m_entry.selected), .colour = {}, .badge = m_entry.badge });
        if (!m_entry.subtitle.isEmpty())
            content
                = std::max(content, QFontMetricsF(paint::uiFont(kSubtitleFont)).horizontalAdvance(m_entry.subtitle));
        // The last 2.0 is slack against eliding from rounding: paintEvent() starts the text at 60
        // + kRadioSide, so content 100 wide gets at least 102 to draw in.
        width
            = static_cast<int>(std::ceil(kPadH + picker::kRadioSide + kSpacing + kIconBox + kSpacing + content + 2.0));
    }
    return QSize(width, static_cast<int>(std::ceil(height + 2.0 * m_style.verticalInset)));
}

QSize ActionRowButton::minimumSizeHint() const
{
    // Leaves 40 for the text after the fixed columns. A hugging header can use all of it; a row
    // also keeps its right padding of 20, so 20 remain for the title.
    return QSize(
        static_cast<int>(kPadH + picker::kRadioSide + kSpacing + kIconBox + kSpacing + 40.0), sizeHint().height());
}

void ActionRowButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    const bool selected = m_entry.selected;
    if (selected && m_style.tintsWhenSelected)
        painter.fillRect(area, paint::qColor(palette::mintTeal.withOpacity(0.10)));

    // x moves right past the radio circle and the symbol, and each is centred on the row's middle
    // line.
    double x = kPadH;
    picker::radioCircle(painter, QPointF(x + picker::kRadioSide / 2.0, area.center().y()), selected);
    x += picker::kRadioSide + kSpacing;
    SymbolRegistry::draw(painter, QRectF(x, area.center().y() - kIconBox / 2.0, kIconBox, kIconBox), m_entry.symbol,
        12.0, paint::qColor(selected ? palette::mintTeal : palette::white.withOpacity(0.45)));
    x += kIconBox + kSpacing;

    const QFont title = paint::uiFont(titleFont(selected));
    const QFontMetricsF titleMetrics(title);
    const QFont sub = paint::uiFont(kSubtitleFont);
    const QFontMetricsF subMetrics(sub);
    const bool hasSubtitle = !m_entry.subtitle.isEmpty();
    // Title and subtitle are centred as one block, so a title without a subtitle sits on the
    // middle line as well.
    const double block = titleMetrics.height() + (hasSubtitle ? 2.0 + subMetrics.height() : 0.0);
    double y = area.center().y() - block / 2.0;
    // A hugging header ends where its content ends and has no right padding to subtract. A row 300
    // wide has 300 - (60 + kRadioSide) - 20 left for its text.
    const double available = area.width() - x - (m_style.hugsContent ? 0.0 : kPadH);

    picker::drawTitleLine(painter, QPointF(x, y), available,
        picker::TitleLine { .title = m_entry.title,
            .font = titleFont(selected),
            .colour = selected || m_style.titleAlwaysWhite ? palette::white : palette::white.withOpacity(0.85),
            .badge = m_entry.badge });
    if (hasSubtitle) {
        y += titleMetrics.height() + 2.0;
        painter.setFont(sub);
        painter.setPen(paint::qColor(palette::white.withOpacity(0.42)));
        paint::elidedText(painter, QRectF(x, y, available, subMetrics.height()), Qt::AlignLeft, m_entry.subtitle);
    }
}

bool ActionRowButton::event(QEvent *event)
{
    // Where the title or the subtitle ends in an ellipsis, the tooltip gives both whole.
    if (event->type() == QEvent::ToolTip) {
        // The hugging size is asked for even in a row, since a row's own hint is a flat 300 and
        // says nothing about its text.
        if (width() < sizeHintFor(true).width()) {
            const QString whole = m_entry.subtitle.isEmpty() ? m_entry.title : m_entry.title + u'\n' + m_entry.subtitle;
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), plainToolTip(whole), this);
        } else {
            QToolTip::hideText();
        }
        // Reporting the event as handled keeps QWidget's own tooltip handling from running
        // afterwards.
        return true;
    }
    return QAbstractButton::event(event);
}

ActionRowWidget::ActionRowWidget(ActionPickerPresenter &presenter, KeyAction action, QWidget *parent)
    : PickerEntryWidget(presenter, action, parent)
{
    m_button = new ActionRowButton(this);
    m_button->setObjectName(u"rowButton"_s);
    m_testArea = new QWidget(this);
    // Hidden until an entry asks for it; the layout skips hidden widgets, so the spacing of 6
    // above it disappears too.
    m_testArea->hide();
    m_test = new TestActionButton(m_testArea);
    m_test->setObjectName(u"testButton"_s);
    auto *testRow = new QVBoxLayout(m_testArea);
    testRow->setContentsMargins(20, 0, 20, 6);
    testRow->addWidget(m_test);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(m_button);
    column->addWidget(m_testArea);
    // The press does not mark the row as selected here; that follows when showEntry() receives the
    // new entry.
    connect(m_button, &QAbstractButton::clicked, this, [this] { m_presenter.selectAction(m_action); });
    connect(m_test, &QAbstractButton::clicked, this, [this] { m_presenter.test(); });
}

void ActionRowWidget::showEntry(const ActionPickerPresenter::Entry &entry)
{
    m_button->setEntry(entry);
    const ActionPickerPresenter::TestButton test = m_presenter.testButton();
    m_test->setSymbol(test.symbol);
    if (m_test->text() != test.text)
        m_test->setText(test.text);
    // The area is hidden as a whole, so its margins go with the button. The button's symbol and
    // text are kept current even while it is hidden.
    m_testArea->setVisible(entry.showsTestButton);
    if (m_selected != entry.selected) {
        m_selected = entry.selected;
        update();
    }
}

// isVisibleTo() asks whether the area would show if this row did, so the answer does not depend on
// the picker being on screen.
QAbstractButton *ActionRowWidget::testButton() const { return m_testArea->isVisibleTo(this) ? m_test : nullptr; }

QAbstractButton &ActionRowWidget::selectButton() const { return *m_button; }

// The faint card covers the whole widget, test button area included; the button then paints its
// stronger tint over its own line.
void ActionRowWidget::paintEvent(QPaintEvent *)
{
    if (!m_selected)
        return;
    QPainter painter(this);
    paint::roundedCard(painter, QRectF(rect()), 8.0, palette::mintTeal.withOpacity(0.06));
}

} // namespace tobrin

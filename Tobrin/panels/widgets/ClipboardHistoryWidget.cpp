/*
 * Shows the clipboard history as a fixed-size card with header, search bar, list and footer.
 * Captions, backgrounds and dividers are painted in paintEvent, while whatever takes input is a
 * child widget placed once in the constructor. State lives in the presenter: clicks, typed text
 * and keys go to it, and its changed signal returns through update(true), which brings the
 * children in line and repaints the rest. Keys typed into the search field are offered to the
 * presenter first, by way of the event filter.
 */
#include "Tobrin/panels/widgets/ClipboardHistoryWidget.h"

#include "Tobrin/panels/widgets/ClipboardHistoryList.h"
#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/SymbolRegistry.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

// Some of these place children in the constructor and painted parts in paintEvent alike, so a
// change has to suit both.
constexpr int kHeaderPaddingX = 16;
constexpr int kHeaderGap = 10;
constexpr int kCloseSide = 24;
constexpr int kSearchPaddingX = 14;
constexpr int kSearchGap = 8;
constexpr int kClearSide = 16;
constexpr int kFooterPaddingX = 16;
constexpr int kEmptyGap = 8;

} // namespace

SymbolButton::SymbolButton(QString symbol, double glyphSize, Srgb colour, Srgb circle, QWidget *parent)
    : QAbstractButton(parent)
    , m_symbol(std::move(symbol))
    , m_glyphSize(glyphSize)
    , m_colour(colour)
    , m_circle(circle)
{
    setCursor(Qt::ArrowCursor);
    // Clicking the button leaves the focus, and so the typing, in the search field.
    setFocusPolicy(Qt::NoFocus);
}

void SymbolButton::setSymbol(const QString &symbol, Srgb colour)
{
    if (symbol == m_symbol && colour == m_colour)
        return;
    m_symbol = symbol;
    m_colour = colour;
    update();
}

void SymbolButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A fully transparent circle colour means no disc. The centre is taken from a QRectF because
    // QRect::center() works in whole pixels: for a side of 24 it gives 11, not 12.
    if (m_circle.opacity > 0)
        paint::disc(painter, QRectF(rect()).center(), std::min(width(), height()), m_circle);
    SymbolRegistry::draw(painter, rect(), m_symbol, m_glyphSize, paint::qColor(m_colour));
}

TextButton::TextButton(const QString &text, FontSpec font, Srgb colour, QWidget *parent)
    : QAbstractButton(parent)
    , m_font(font)
    , m_colour(colour)
{
    setText(text);
    setFocusPolicy(Qt::NoFocus);
}

QSize TextButton::sizeHint() const
{
    const QFontMetricsF metrics(paint::uiFont(m_font));
    // Rounded up with 2 to spare, as drawText centres the label in the button: a width of 60.3
    // gives 63.
    return QSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(text()))) + 2,
        static_cast<int>(std::ceil(metrics.height())));
}

void TextButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(paint::uiFont(m_font));
    painter.setPen(paint::qColor(m_colour));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

ClipboardHistoryWidget::ClipboardHistoryWidget(ClipboardHistoryPresenter &presenter, QWidget *parent)
    : QWidget(parent)
    , m_presenter(presenter)
{
    const auto &style = ClipboardHistoryPresenter::style();
    setObjectName(u"clipboardHistory"_s);
    setAttribute(Qt::WA_TranslucentBackground);
    // Set before the children are placed: their geometry and contentRect() are worked out from
    // width() and height().
    setFixedSize(
        static_cast<int>(ClipboardHistoryPresenter::kWidth), static_cast<int>(ClipboardHistoryPresenter::kHeight));

    m_close = new SymbolButton(ClipboardHistoryPresenter::kCloseSymbol.toString(), style.closeFont.pointSize,
        style.closeGlyph, style.closeBackground, this);
    m_close->setObjectName(u"closeButton"_s);
    m_close->setGeometry(
        width() - kHeaderPaddingX - kCloseSide, (kHeaderHeight - kCloseSide) / 2, kCloseSide, kCloseSide);
    connect(m_close, &QAbstractButton::clicked, this, [this] { m_presenter.dismiss(); });

    const int searchTop = kHeaderHeight + 1;
    const int searchLeft = kSearchPaddingX + 12 + kSearchGap;
    m_search = new QLineEdit(this);
    m_search->setObjectName(u"searchField"_s);
    m_search->setFrame(false);
    m_search->setPlaceholderText(ClipboardHistoryPresenter::kPlaceholder.toString());
    m_search->setFont(paint::uiFont(style.searchFont));
    QPalette searchPalette = m_search->palette();
    searchPalette.setColor(QPalette::Base, Qt::transparent);
    searchPalette.setColor(QPalette::Text, paint::qColor(style.searchText));
    searchPalette.setColor(QPalette::PlaceholderText, paint::qColor(tobrin::palette::white.withOpacity(0.3)));
    m_search->setPalette(searchPalette);
    m_search->setAttribute(Qt::WA_MacShowFocusRect, false);
    // Room for the clear button is kept even while it is hidden, so the field keeps its width: it
    // ends 38 from the right edge, and the button begins at 30.
    m_search->setGeometry(searchLeft, searchTop + 6, width() - searchLeft - kSearchPaddingX - kClearSide - kSearchGap,
        kSearchHeight - 12);
    // The focused field gets key presses before this widget does, so keyPressEvent alone would
    // come too late for them.
    m_search->installEventFilter(this);
    // textEdited comes from the user's edits only, so the setText in update() is not sent back to
    // the presenter.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString &text) { m_presenter.setSearchText(text); });

    m_clearSearch = new SymbolButton(ClipboardHistoryPresenter::kClearSearchSymbol.toString(),
        style.searchFont.pointSize, style.searchGlyph, tobrin::palette::clear, this);
    m_clearSearch->setObjectName(u"clearSearchButton"_s);
    m_clearSearch->setGeometry(
        width() - kSearchPaddingX - kClearSide, searchTop + (kSearchHeight - kClearSide) / 2, kClearSide, kClearSide);
    connect(m_clearSearch, &QAbstractButton::clicked, this, [this] { m_presenter.clearSearch(); });

    m_list = new ClipboardHistoryList(m_presenter, this);
    m_list->setGeometry(contentRect());

    m_clearHistory = new TextButton(
        ClipboardHistoryPresenter::kClearHistory.toString(), style.footerFont, style.clearHistory, this);
    m_clearHistory->setObjectName(u"clearHistoryButton"_s);
    const QSize clearSize = m_clearHistory->sizeHint();
    m_clearHistory->setGeometry(width() - kFooterPaddingX - clearSize.width(),
        height() - kFooterHeight + (kFooterHeight - clearSize.height()) / 2, clearSize.width(), clearSize.height());
    connect(m_clearHistory, &QAbstractButton::clicked, this, [this] { m_presenter.clearHistory(); });

    connect(&m_presenter, &ClipboardHistoryPresenter::changed, this, [this] { update(true); });
    // update() uses the children created above, so its first run has to come after them; there is
    // no scroll position to keep yet.
    update(false);
    // Focus given to the panel goes to the search field, ready for typing.
    setFocusProxy(m_search);
}

QRect ClipboardHistoryWidget::contentRect() const
{
    // Each 1 is a divider. With a header of 44, a search bar of 36, a footer of 32 and a height of
    // 480, the list would run from 82 to 447.
    const int top = kHeaderHeight + 1 + kSearchHeight + 1;
    const int bottom = height() - kFooterHeight - 1;
    return QRect(0, top, width(), bottom - top);
}

void ClipboardHistoryWidget::update(bool keepScroll)
{
    // Only what differs is touched, so the search field keeps its focus, cursor and selection.
    if (m_search->text() != m_presenter.searchText())
        m_search->setText(m_presenter.searchText());
    m_clearSearch->setVisible(m_presenter.showsClearSearchButton());
    m_clearHistory->setVisible(m_presenter.showsClearHistory());
    // Read before relayout() changes the rows and with them the scroll range.
    const int scroll = m_list->verticalScrollBar()->value();
    m_list->setVisible(!m_presenter.showsEmptyState());
    m_list->relayout(contentRect().width());
    // setValue() keeps to the new range: a position of 300 becomes 120 when fewer rows leave a
    // maximum of 120.
    if (keepScroll)
        m_list->verticalScrollBar()->setValue(scroll);
    // update(bool) hides the base class's update(), hence the full name. The footer count and the
    // empty state are painted by this widget, not held by children, and need the repaint.
    QWidget::update();
}

void ClipboardHistoryWidget::paintEvent(QPaintEvent *)
{
    const auto &style = ClipboardHistoryPresenter::style();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect());
    // The square header and footer fills would otherwise cover the card's rounded corners.
    QPainterPath clip;
    clip.addRoundedRect(card, ClipboardHistoryPresenter::kCornerRadius, ClipboardHistoryPresenter::kCornerRadius);
    painter.setClipPath(clip);
    painter.fillRect(card, paint::qColor(style.cardBackground));

    // Header.
    const QRectF header(0, 0, width(), kHeaderHeight);
    painter.fillRect(header, paint::qColor(style.headerBackground));
    double x = kHeaderPaddingX;
    const double glyph = style.headerSymbolFont.pointSize + 4;
    SymbolRegistry::draw(painter, QRectF(x, (kHeaderHeight - glyph) / 2, glyph, glyph),
        ClipboardHistoryPresenter::kHeaderSymbol, style.headerSymbolFont.pointSize, paint::qColor(style.headerSymbol));
    x += glyph + kHeaderGap;
    painter.setFont(paint::uiFont(style.titleFont));
    painter.setPen(paint::qColor(style.title));
    const QString title = ClipboardHistoryPresenter::kTitle.toString();
    painter.drawText(QRectF(x, 0, width(), kHeaderHeight), Qt::AlignLeft | Qt::AlignVCenter, title);
    const QFont hintFont = paint::uiFont(style.hintFont);
    const QString hint = ClipboardHistoryPresenter::kHint.toString();
    const double hintRight = m_close->geometry().left() - kHeaderGap;
    const double hintWidth = QFontMetricsF(hintFont).horizontalAdvance(hint);
    painter.setFont(hintFont);
    painter.setPen(paint::qColor(style.hint));
    // One pixel wider on each side than the text, to allow for rounding: a hint of 120 ending at
    // 300 gets the span from 179 to 301.
    painter.drawText(
        QRectF(hintRight - hintWidth - 1, 0, hintWidth + 2, kHeaderHeight), Qt::AlignRight | Qt::AlignVCenter, hint);
    painter.fillRect(QRectF(0, kHeaderHeight, width(), 1), paint::qColor(style.firstDivider));

    // Search bar.
    const QRectF search(0, kHeaderHeight + 1, width(), kSearchHeight);
    painter.fillRect(search, paint::qColor(style.searchBackground));
    SymbolRegistry::draw(painter, QRectF(kSearchPaddingX, search.top() + (kSearchHeight - 14) / 2.0, 14, 14),
        ClipboardHistoryPresenter::kSearchSymbol, style.searchFont.pointSize, paint::qColor(style.searchGlyph));
    // bottom() of a QRectF is top plus height, so the line falls just below the bar, in the row
    // contentRect() leaves free; a QRect's would be one less.
    painter.fillRect(QRectF(0, search.bottom(), width(), 1), paint::qColor(style.secondDivider));

    // Empty state, centred in the content area.
    if (m_presenter.showsEmptyState()) {
        const QRectF content = contentRect();
        const QFont titleFont = paint::uiFont(style.emptyTitleFont);
        const QFont subtitleFont = paint::uiFont(style.emptySubtitleFont);
        const double symbolSide = style.emptySymbolFont.pointSize + 6;
        const double titleHeight = QFontMetricsF(titleFont).height();
        const double subtitleHeight = QFontMetricsF(subtitleFont).height();
        // The three parts are centred as one block: 34 + 8 + 16 + 8 + 14 makes 80, and in a
        // content height of 280 the block starts 100 below the top.
        const double total = symbolSide + kEmptyGap + titleHeight + kEmptyGap + subtitleHeight;
        double y = content.top() + (content.height() - total) / 2;
        SymbolRegistry::draw(painter, QRectF(0, y, width(), symbolSide), ClipboardHistoryPresenter::kEmptySymbol,
            style.emptySymbolFont.pointSize, paint::qColor(style.emptySymbol));
        y += symbolSide + kEmptyGap;
        painter.setFont(titleFont);
        painter.setPen(paint::qColor(style.emptyTitle));
        painter.drawText(QRectF(0, y, width(), titleHeight), Qt::AlignCenter, m_presenter.emptyTitle());
        y += titleHeight + kEmptyGap;
        painter.setFont(subtitleFont);
        painter.setPen(paint::qColor(style.emptySubtitle));
        painter.drawText(QRectF(0, y, width(), subtitleHeight), Qt::AlignCenter,
            ClipboardHistoryPresenter::kEmptySubtitle.toString());
    }

    // Footer.
    const QRectF footer(0, height() - kFooterHeight, width(), kFooterHeight);
    painter.fillRect(QRectF(0, footer.top() - 1, width(), 1), paint::qColor(style.firstDivider));
    painter.fillRect(footer, paint::qColor(style.footerBackground));
    painter.setFont(paint::uiFont(style.footerFont));
    painter.setPen(paint::qColor(style.footerCount));
    painter.drawText(footer.adjusted(kFooterPaddingX, 0, -kFooterPaddingX, 0), Qt::AlignLeft | Qt::AlignVCenter,
        m_presenter.footerCount());

    // Border over everything.
    painter.setClipping(false);
    // A pen covers half its width on either side of its path. Moving the path in by that half
    // keeps the whole border within the widget, which would cut off the outer part.
    const double inset = ClipboardHistoryPresenter::kBorderWidth / 2;
    painter.setPen(QPen(paint::qColor(style.cardBorder), ClipboardHistoryPresenter::kBorderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(card.adjusted(inset, inset, -inset, -inset), ClipboardHistoryPresenter::kCornerRadius,
        ClipboardHistoryPresenter::kCornerRadius);
}

void ClipboardHistoryWidget::keyPressEvent(QKeyEvent *event)
{
    if (m_presenter.handleKey(event->key(), event->text()))
        return;
    // The base class ignores the key, so it goes on to the parent widget.
    QWidget::keyPressEvent(event);
}

bool ClipboardHistoryWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Keys held with Shift, Ctrl or the like stay with the field, for its capitals and
        // shortcuts; number pad keys count as plain ones.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            // Returning true keeps the key from the field; a key the presenter declines is typed
            // as usual.
            if (m_presenter.handleKey(key->key(), key->text()))
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QPainterPath ClipboardHistoryWidget::shape() const
{
    QPainterPath path;
    // The same rounded rectangle as the clip in paintEvent; the two have to change together, or
    // the outline no longer matches what is drawn.
    path.addRoundedRect(
        QRectF(rect()), ClipboardHistoryPresenter::kCornerRadius, ClipboardHistoryPresenter::kCornerRadius);
    return path;
}

} // namespace tobrin

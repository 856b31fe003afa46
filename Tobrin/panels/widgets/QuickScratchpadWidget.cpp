/*
 * Draws the scratchpad card and keeps its text editor and header buttons in step with the
 * presenter. Typing goes from the editor to the presenter, whose change signals lead back to
 * showText, showCopied or a plain repaint; clicks and unmodified keys are handed to the presenter
 * too. The m_editing flag tells an edit made in the editor from a text the presenter brings, which
 * keeps the two from echoing each other. The buttons and the editor are child widgets, while
 * paintEvent draws the bands, title, counts, hint and border around them from the same height
 * constants.
 */
#include "Tobrin/panels/widgets/QuickScratchpadWidget.h"

#include "Tobrin/panels/widgets/LongLineLayout.h"
#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"
#include "Tobrin/view_kit/widgets/DarkChrome.h"
#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/SymbolRegistry.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollBar>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

constexpr int kPaddingX = 16;
constexpr int kHeaderGap = 10;
constexpr int kCloseSide = 24;

// The point size is used as a pixel size and its fraction is dropped, so 13.5 gives 13 pixels.
QFont monospaced(const FontSpec &spec)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(static_cast<int>(spec.pointSize));
    return font;
}

} // namespace

QuickScratchpadWidget::QuickScratchpadWidget(QuickScratchpadPresenter &presenter, QWidget *parent)
    : QWidget(parent)
    , m_presenter(presenter)
{
    const auto &style = QuickScratchpadPresenter::style();
    setObjectName(u"quickScratchpad"_s);
    setAttribute(Qt::WA_TranslucentBackground);
    // The size has to be fixed before editorRect and layoutHeader run, since both work from
    // width() and height(). As it never changes afterwards, the editor's geometry is set just
    // once.
    setFixedSize(
        static_cast<int>(QuickScratchpadPresenter::kWidth), static_cast<int>(QuickScratchpadPresenter::kHeight));

    m_copyAll = new ChipButton(this);
    m_copyAll->setObjectName(u"copyAllButton"_s);
    // No button takes the focus, so a click leaves the cursor and keyboard in the editor.
    m_copyAll->setFocusPolicy(Qt::NoFocus);
    connect(m_copyAll, &QAbstractButton::clicked, this, [this] { m_presenter.copyAll(); });

    m_clear = new ChipButton(this);
    m_clear->setObjectName(u"clearButton"_s);
    m_clear->setFocusPolicy(Qt::NoFocus);
    m_clear->setText(QuickScratchpadPresenter::kClear.toString());
    m_clear->setStyle({ .font = style.clearFont,
        .foreground = style.clearLabel,
        .fill = tobrin::palette::clear,
        .horizontalPadding = 6,
        .verticalPadding = 4 });
    connect(m_clear, &QAbstractButton::clicked, this, [this] { m_presenter.clear(); });

    m_close = new ChipButton(this);
    m_close->setObjectName(u"closeButton"_s);
    m_close->setFocusPolicy(Qt::NoFocus);
    m_close->setSymbol(QuickScratchpadPresenter::kCloseSymbol.toString());
    m_close->setStyle({ .symbolSize = style.closeFont.pointSize,
        .foreground = style.closeGlyph,
        .fill = style.closeBackground,
        .cornerRadius = kCloseSide / 2.0 });
    m_close->setFixedChipSize(QSize(kCloseSide, kCloseSide));
    connect(m_close, &QAbstractButton::clicked, this, [this] { m_presenter.dismiss(); });

    m_editor = new QPlainTextEdit(this);
    m_editor->setObjectName(u"editor"_s);
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setFont(monospaced(style.editorFont));
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Owned by the editor, which it takes as its parent. It is made after setFont because it
    // switches shaping through the editor's current font; a font set later could undo that choice.
    new LongLineLayout(*m_editor);
    QPalette editorPalette = m_editor->palette();
    editorPalette.setColor(QPalette::Base, paint::qColor(style.editorBackground));
    editorPalette.setColor(QPalette::Text, paint::qColor(style.editorText));
    // The selection is a translucent tint and HighlightedText equals Text, so selected text keeps
    // its colour.
    editorPalette.setColor(QPalette::Highlight, paint::qColor(tobrin::palette::mintTeal.withOpacity(0.35)));
    editorPalette.setColor(QPalette::HighlightedText, paint::qColor(style.editorText));
    m_editor->setPalette(editorPalette);
    m_editor->viewport()->setAutoFillBackground(true);
    chrome::darkScrollBars(*m_editor);
    m_editor->setGeometry(editorRect());
    m_editor->installEventFilter(this);
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        // A textChanged that the presenter emits from inside setText reaches showText while the
        // flag is still set, so the editor is left alone. This relies on the direct connection: a
        // queued one would arrive after the flag is cleared.
        m_editing = true;
        m_presenter.setText(m_editor->toPlainText());
        m_editing = false;
    });

    connect(&m_presenter, &QuickScratchpadPresenter::textChanged, this, &QuickScratchpadWidget::showText);
    connect(&m_presenter, &QuickScratchpadPresenter::copiedFeedbackChanged, this, &QuickScratchpadWidget::showCopied);
    connect(&m_presenter, &QuickScratchpadPresenter::hintChanged, this, qOverload<>(&QWidget::update));
    showText();
    // Also gives the three header buttons their first positions, through layoutHeader.
    showCopied();
    // Focus given to this widget, as a hosting window does when it takes the keyboard, lands in
    // the editor.
    setFocusProxy(m_editor);
}

QRect QuickScratchpadWidget::editorRect() const
{
    // The extra pixel here and in the bottom edge leaves room for the divider lines that
    // paintEvent draws against the header and footer.
    const int top = kHeaderHeight + 1 + kEditorPadding;
    const int bottom = height() - kFooterHeight - 1 - kEditorPadding;
    return QRect(kEditorPadding, top, width() - 2 * kEditorPadding, bottom - top);
}

// Putting a text back fires the editor's own textChanged, which passes it to the presenter with
// m_editing set; a nested call then stops at the repaint instead of looping.
void QuickScratchpadWidget::showText()
{
    // Only a text that differs is put back, so typing keeps its cursor and selection; the editor's own change is
    // its text already, and a long one is not copied again to tell.
    if (!m_editing && m_editor->toPlainText() != m_presenter.text())
        m_editor->setPlainText(m_presenter.text());
    // Needed even when the editor is left alone, because the footer's counts are painted here and
    // follow the text.
    update();
}

void QuickScratchpadWidget::showCopied()
{
    const auto &style = QuickScratchpadPresenter::style();
    m_copyAll->setText(m_presenter.copyCaption());
    m_copyAll->setSymbol(m_presenter.copySymbol());
    m_copyAll->setStyle({ .font = style.copyCaptionFont,
        .symbolSize = style.copySymbolFont.pointSize,
        .foreground = m_presenter.copyColour(),
        .fill = style.copyButtonBackground,
        .cornerRadius = 6,
        .horizontalPadding = 8,
        .verticalPadding = 4,
        .spacing = 4 });
    // A new caption or symbol can change the button's width, so it has to be placed again.
    layoutHeader();
}

void QuickScratchpadWidget::layoutHeader()
{
    // Right to left: close, Clear, Copy All, each 10 apart.
    int right = width() - kPaddingX;
    // Places a button with its right edge at `right`, then moves that edge past it. A close button
    // 24 wide starts at width() - 40 and leaves Clear's right edge at width() - 50. Copy All comes
    // last, so its changing caption moves neither of the others.
    const auto place = [&](QWidget &button) {
        const QSize size = button.sizeHint();
        button.setGeometry(right - size.width(), (kHeaderHeight - size.height()) / 2, size.width(), size.height());
        right -= size.width() + kHeaderGap;
    };
    place(*m_close);
    place(*m_clear);
    place(*m_copyAll);
}

void QuickScratchpadWidget::paintEvent(QPaintEvent *)
{
    const auto &style = QuickScratchpadPresenter::style();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect());
    QPainterPath clip;
    clip.addRoundedRect(card, QuickScratchpadPresenter::kCornerRadius, QuickScratchpadPresenter::kCornerRadius);
    // The bands below are filled as plain rectangles; the clip is what rounds their outer corners.
    painter.setClipPath(clip);
    painter.fillRect(card, paint::qColor(style.panelBackground));

    // Header.
    painter.fillRect(QRectF(0, 0, width(), kHeaderHeight), paint::qColor(style.headerBackground));
    double x = kPaddingX;
    // The symbol's box is 4 larger than its size: a size of 14 gives a box of 18, and the title
    // starts at 16 + 18 + 10 = 44.
    const double glyph = style.headerSymbolFont.pointSize + 4;
    SymbolRegistry::draw(painter, QRectF(x, (kHeaderHeight - glyph) / 2, glyph, glyph),
        QuickScratchpadPresenter::kHeaderSymbol, style.headerSymbolFont.pointSize, paint::qColor(style.headerSymbol));
    x += glyph + kHeaderGap;
    painter.setFont(paint::uiFont(style.titleFont));
    painter.setPen(paint::qColor(style.title));
    painter.drawText(QRectF(x, 0, width(), kHeaderHeight), Qt::AlignLeft | Qt::AlignVCenter,
        QuickScratchpadPresenter::kTitle.toString());
    painter.fillRect(QRectF(0, kHeaderHeight, width(), 1), paint::qColor(style.divider));

    // Footer.
    const QRectF footer(0, height() - kFooterHeight, width(), kFooterHeight);
    painter.fillRect(QRectF(0, footer.top() - 1, width(), 1), paint::qColor(style.divider));
    painter.fillRect(footer, paint::qColor(style.footerBackground));
    const QRectF text = footer.adjusted(kPaddingX, 0, -kPaddingX, 0);
    painter.setFont(paint::uiFont(style.countsFont));
    painter.setPen(paint::qColor(style.counts));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, m_presenter.countsText());
    painter.setFont(paint::uiFont(style.hintFont));
    painter.setPen(paint::qColor(style.hint));
    painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter, m_presenter.hint());

    // Border over everything.
    painter.setClipping(false);
    // A stroke is centred on its path, so the path moves in by half the pen's width to keep the
    // whole border within the card; a width of 2 moves it by 1. Clipping is off by now, so the
    // clip's edge does not cut into the stroke.
    const double inset = QuickScratchpadPresenter::kBorderWidth / 2;
    painter.setPen(QPen(paint::qColor(style.border), QuickScratchpadPresenter::kBorderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(card.adjusted(inset, inset, -inset, -inset), QuickScratchpadPresenter::kCornerRadius,
        QuickScratchpadPresenter::kCornerRadius);
}

// Sees the editor's key presses before the editor does. A key the presenter handles is swallowed;
// any other, or one with a modifier held, goes on to the editor as usual.
bool QuickScratchpadWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::NoModifier && m_presenter.handleKey(key->key()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The same rounded outline that paintEvent clips to, so a window masked with it cuts off nothing
// that is drawn. The two must change together.
QPainterPath QuickScratchpadWidget::shape() const
{
    QPainterPath path;
    path.addRoundedRect(
        QRectF(rect()), QuickScratchpadPresenter::kCornerRadius, QuickScratchpadPresenter::kCornerRadius);
    return path;
}

} // namespace tobrin

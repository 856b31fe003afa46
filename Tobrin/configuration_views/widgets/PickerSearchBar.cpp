/*
 * Shows the search text and passes edits to the presenter. Typing and the clear button call the
 * presenter directly; the text, colours and clear button's visibility come back through apply().
 * The rounded box is not a widget: paintEvent() draws it behind the children, and the layout
 * margins keep them inside it.
 */
#include "Tobrin/configuration_views/widgets/PickerSearchBar.h"

#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"
#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/SymbolWidget.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

// The space between the widget's edge and the painted box. The layout and paintEvent() both use
// these values, so the contents move with the box.
constexpr int kOuterH = 18;
constexpr int kOuterV = 10;

} // namespace

PickerSearchBar::PickerSearchBar(ActionPickerPresenter &presenter, QWidget *parent)
    : QWidget(parent)
    , m_presenter(presenter)
{
    setObjectName(u"searchBar"_s);
    m_magnifier = new SymbolWidget(this);
    m_magnifier->setObjectName(u"searchSymbol"_s);
    m_magnifier->setSymbol(u"magnifyingglass"_s);
    m_magnifier->setGlyphSize(13.0);
    m_magnifier->setFixedSize(16, 16);

    m_field = new QLineEdit(this);
    m_field->setObjectName(u"searchField"_s);
    m_field->setFrame(false);
    m_field->setPlaceholderText(ActionPickerPresenter::searchPlaceholder.toString());
    m_field->setFont(paint::uiFont({ 13.0, FontWeight::regular }));
    QPalette colours = m_field->palette();
    // The field has no background of its own, so the painted box shows through.
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Text, paint::qColor(palette::white));
    colours.setColor(QPalette::PlaceholderText, paint::qColor(palette::white.withOpacity(0.35)));
    m_field->setPalette(colours);
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    // textEdited fires for the user's edits but not for setText(), so text set by apply() isn't
    // sent back to the presenter.
    connect(m_field, &QLineEdit::textEdited, &m_presenter, &ActionPickerPresenter::setSearchText);

    m_clear = new ChipButton(this);
    m_clear->setObjectName(u"clearSearchButton"_s);
    m_clear->setSymbol(u"xmark.circle.fill"_s);
    m_clear->setStyle(ChipButton::Style { .symbolSize = 12.0,
        .foreground = palette::white.withOpacity(0.55),
        .fill = palette::clear,
        .cornerRadius = 0.0,
        .horizontalPadding = 0.0,
        .verticalPadding = 0.0 });
    // A press leaves the keyboard focus where it is, so typing can go on after clearing.
    m_clear->setFocusPolicy(Qt::NoFocus);
    connect(m_clear, &QAbstractButton::clicked, &m_presenter, &ActionPickerPresenter::clearSearch);

    auto *row = new QHBoxLayout(this);
    // The contents start 12 points inside the box at the sides and 7 at top and bottom: 18 + 12 =
    // 30 and 10 + 7 = 17 from the widget's edge.
    row->setContentsMargins(kOuterH + 12, kOuterV + 7, kOuterH + 12, kOuterV + 7);
    row->setSpacing(8);
    row->addWidget(m_magnifier);
    row->addWidget(m_field, 1);
    row->addWidget(m_clear);
}

void PickerSearchBar::apply(const ActionPickerPresenter::SearchBar &bar)
{
    // setText() moves the cursor to the end and drops the selection, which would disturb typing in
    // the middle of the text.
    if (m_field->text() != bar.text)
        m_field->setText(bar.text);
    m_magnifier->setSymbolColour(bar.magnifier);
    // A hidden button takes no room in the row, so the stretching field widens into its place.
    m_clear->setVisible(bar.clearVisible);
    // The outline affects only painting, so a repaint is enough and the layout stays.
    if (m_outline != bar.outline) {
        m_outline = bar.outline;
        update();
    }
}

void PickerSearchBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // In a widget of 300 by 50, the box starts at (18, 10) and measures 264 by 30.
    const QRectF box = QRectF(rect()).adjusted(kOuterH, kOuterV, -kOuterH, -kOuterV);
    paint::roundedCard(painter, box, 8.0, palette::white.withOpacity(0.05), m_outline, 1.0);
}

} // namespace tobrin

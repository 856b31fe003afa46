#include "Tobrin/main_window/widgets/AddAppSheet.h"

#include "Tobrin/main_window/widgets/AddAppRowPainter.h"
#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/ApplicationListView.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"
#include "Tobrin/view_kit/widgets/DarkChrome.h"
#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/PlainLabel.h"
#include "Tobrin/view_kit/widgets/PlainToolTip.h"
#include "Tobrin/view_kit/widgets/SymbolWidget.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

constexpr Srgb kBackground { 0.1, 0.1, 0.12 };
constexpr int kEmptyStateInset = 20;

// The search field's box: a faint fill and an outline that lights up while searching.
class SearchBox : public QWidget {
public:
    using QWidget::QWidget;
    void setBorder(const Srgb &colour)
    {
        if (colour == m_border)
            return;
        m_border = colour;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paint::roundedCard(painter, QRectF(rect()), 8.0, palette::white.withOpacity(0.06), m_border, 1.0);
    }

private:
    Srgb m_border;
};

// A hairline across the sheet.
class Divider : public QWidget {
public:
    explicit Divider(QWidget *parent)
        : QWidget(parent)
    {
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), paint::qColor(palette::divider));
    }
};

} // namespace

AddAppSheet::AddAppSheet(std::unique_ptr<AddAppSheetPresenter> presenter, QWidget *parent)
    : QDialog(parent)
    , m_owned(std::move(presenter))
    , m_presenter(*m_owned)
{
    setObjectName(u"addAppSheet"_s);
    setWindowTitle(AddAppSheetPresenter::title.toString());
    chrome::makeSheet(*this);
    setFixedSize(kSize);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, paint::qColor(kBackground));
    colours.setColor(QPalette::Base, paint::qColor(kBackground));
    colours.setColor(QPalette::WindowText, paint::qColor(palette::white));
    setPalette(colours);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader());
    column->addWidget(makeSearchRow());
    column->addWidget(new Divider(this));

    m_body = new QStackedWidget(this);
    m_list = new ApplicationListView(m_body, QMargins(20, 10, 20, 10), AddAppRowPainter::kSpacing,
        AddAppRowPainter::kHeight, &AddAppRowPainter::paint);
    connect(m_list, &ApplicationListView::rowChosen, &m_presenter,
        [this](const ApplicationListRow &row) { m_presenter.choose(row.app); });
    m_body->addWidget(m_list);
    m_body->addWidget(makeEmptyState());
    column->addWidget(m_body, 1);

    connect(&m_presenter, &AddAppSheetPresenter::changed, this, &AddAppSheet::refresh);
    connect(&m_presenter, &AddAppSheetPresenter::closeRequested, this, &QDialog::accept);
    refresh();
}

AddAppSheet *AddAppSheet::present(QWidget *parent, std::unique_ptr<AddAppSheetPresenter> presenter)
{
    auto *sheet = new AddAppSheet(std::move(presenter), parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

void AddAppSheet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each showing scans again; nothing guards against a second scan, the last to finish wins.
    if (!event->spontaneous()) {
        m_presenter.loadInstalledApps();
        // The sheet is for searching: typing goes to the field at once.
        m_searchField->setFocus(Qt::OtherFocusReason);
    }
}

QWidget *AddAppSheet::makeHeader()
{
    auto *band = new QWidget(this);
    band->setObjectName(u"header"_s);
    QLabel *title = plain::makeLabel(band, { 16.0, FontWeight::bold, true }, palette::white);
    title->setObjectName(u"title"_s);
    title->setText(AddAppSheetPresenter::title.toString());
    m_closeButton = new ChipButton(band);
    m_closeButton->setObjectName(u"closeButton"_s);
    m_closeButton->setSymbol(AddAppSheetPresenter::closeSymbol.toString());
    m_closeButton->setStyle(ChipButton::Style { .symbolSize = 16.0,
        .foreground = palette::white.withOpacity(0.4),
        .fill = palette::clear,
        .horizontalPadding = 0.0,
        .verticalPadding = 0.0 });
    connect(m_closeButton, &QAbstractButton::clicked, &m_presenter, &AddAppSheetPresenter::close);
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(20, 18, 20, 12);
    row->addWidget(title);
    row->addStretch();
    row->addWidget(m_closeButton, 0, Qt::AlignVCenter);
    return band;
}

QWidget *AddAppSheet::makeSearchRow()
{
    auto *outer = new QWidget(this);
    auto *box = new SearchBox(outer);
    m_searchBox = box;
    box->setObjectName(u"searchBox"_s);
    m_searchIcon = new SymbolWidget(box);
    m_searchIcon->setObjectName(u"searchIcon"_s);
    m_searchIcon->setSymbol(AddAppSheetPresenter::searchSymbol.toString());
    m_searchIcon->setGlyphSize(13.0);
    m_searchIcon->setFixedSize(16, 16);
    m_searchField = new QLineEdit(box);
    m_searchField->setObjectName(u"searchField"_s);
    m_searchField->setFrame(false);
    m_searchField->setPlaceholderText(AddAppSheetPresenter::searchPlaceholder.toString());
    m_searchField->setFont(paint::uiFont({ 13.0, FontWeight::regular }));
    QPalette colours = m_searchField->palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Text, paint::qColor(palette::white));
    colours.setColor(QPalette::PlaceholderText, paint::qColor(palette::white.withOpacity(0.35)));
    m_searchField->setPalette(colours);
    m_clearButton = new ChipButton(box);
    m_clearButton->setObjectName(u"clearButton"_s);
    m_clearButton->setSymbol(AddAppSheetPresenter::clearSymbol.toString());
    m_clearButton->setStyle(ChipButton::Style { .symbolSize = 12.0,
        .foreground = palette::white.withOpacity(0.55),
        .fill = palette::clear,
        .horizontalPadding = 0.0,
        .verticalPadding = 0.0 });
    // Typing writes the presenter; its text is put back into the field only when the two differ.
    connect(m_searchField, &QLineEdit::textEdited, &m_presenter, &AddAppSheetPresenter::setSearchText);
    connect(m_clearButton, &QAbstractButton::clicked, &m_presenter, &AddAppSheetPresenter::clearSearch);

    auto *inner = new QHBoxLayout(box);
    inner->setContentsMargins(12, 8, 12, 8);
    inner->setSpacing(8);
    inner->addWidget(m_searchIcon);
    inner->addWidget(m_searchField, 1);
    inner->addWidget(m_clearButton);
    auto *padding = new QVBoxLayout(outer);
    padding->setContentsMargins(20, 0, 20, 12);
    padding->addWidget(box);
    return outer;
}

QWidget *AddAppSheet::makeEmptyState()
{
    m_emptyState = new QWidget(m_body);
    m_emptyState->setObjectName(u"emptyState"_s);
    auto *icon = new SymbolWidget(m_emptyState);
    icon->setSymbol(AddAppSheetPresenter::searchSymbol.toString());
    icon->setGlyphSize(28.0);
    icon->setSymbolColour(palette::white.withOpacity(0.25));
    icon->setFixedSize(34, 34);
    QLabel *title = plain::makeLabel(m_emptyState, { 13.0, FontWeight::semibold }, palette::white.withOpacity(0.85));
    title->setText(AddAppSheetPresenter::emptyTitle.toString());
    m_emptyMessage = plain::makeLabel(m_emptyState, { 11.0, FontWeight::regular }, palette::white.withOpacity(0.45));
    m_emptyMessage->setObjectName(u"emptyMessage"_s);
    m_clearSearchButton = new ChipButton(m_emptyState);
    m_clearSearchButton->setObjectName(u"clearSearchButton"_s);
    m_clearSearchButton->setText(AddAppSheetPresenter::clearSearchTitle.toString());
    m_clearSearchButton->setStyle(ChipButton::Style { .font = { 11.0, FontWeight::semibold },
        .foreground = palette::mintTeal,
        .fill = palette::mintTeal.withOpacity(0.12),
        .cornerRadius = 6.0,
        .horizontalPadding = 14.0,
        .verticalPadding = 5.0 });
    connect(m_clearSearchButton, &QAbstractButton::clicked, &m_presenter, &AddAppSheetPresenter::clearSearch);

    auto *stack = new QVBoxLayout(m_emptyState);
    stack->setContentsMargins(kEmptyStateInset, 40, kEmptyStateInset, 0);
    stack->setSpacing(12);
    stack->addWidget(icon, 0, Qt::AlignHCenter);
    stack->addWidget(title, 0, Qt::AlignHCenter);
    stack->addWidget(m_emptyMessage, 0, Qt::AlignHCenter);
    stack->addSpacing(4);
    stack->addWidget(m_clearSearchButton, 0, Qt::AlignHCenter);
    stack->addStretch();
    return m_emptyState;
}

void AddAppSheet::refresh()
{
    if (m_searchField->text() != m_presenter.searchText())
        m_searchField->setText(m_presenter.searchText());
    m_clearButton->setVisible(m_presenter.showsClearButton());
    m_searchIcon->setSymbolColour(m_presenter.searchSymbolColour());
    static_cast<SearchBox *>(m_searchBox)->setBorder(m_presenter.searchBorderColour());

    const QList<InstalledApplication> apps = m_presenter.filteredApps();
    const bool empty = m_presenter.isSearching() && apps.isEmpty();
    m_body->setCurrentWidget(empty ? m_emptyState : static_cast<QWidget *>(m_list));
    // A search too long for the sheet's width is shortened in its middle; the tooltip gives the message whole.
    const QString message = empty ? m_presenter.emptyStateMessage() : QString();
    const QFontMetrics metrics(m_emptyMessage->font());
    const int room = kSize.width() - 2 * kEmptyStateInset;
    const bool fits = metrics.horizontalAdvance(message) <= room;
    m_emptyMessage->setText(fits ? message : metrics.elidedText(message, Qt::ElideMiddle, room));
    m_emptyMessage->setToolTip(fits ? QString() : plainToolTip(message));

    // Only the rows in sight are made; the list updates in place.
    QList<ApplicationListRow> rows;
    rows.reserve(apps.size());
    for (const InstalledApplication &app : apps)
        rows.append(ApplicationListRow { .app = app, .detail = app.bundleId, .chosen = false });
    m_list->rows().setRows(std::move(rows));
}

} // namespace tobrin

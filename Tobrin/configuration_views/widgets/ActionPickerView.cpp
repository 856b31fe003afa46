/*
 * Builds the fixed-width panel in which a person picks the action for one key, and keeps it in
 * step with an ActionPickerPresenter. The constructor creates the panel's widgets once; after
 * that, data flows from the presenter's getters through refresh() into the widgets, while presses
 * on the buttons go back as calls on the presenter. The list holds the catalogue sections, the
 * search results and the empty state together, and refresh() picks what shows by visibility alone.
 * A change of key has a fixed order: open edits end, the presenter switches, then the list scrolls
 * to the selected entry.
 */
#include "Tobrin/configuration_views/widgets/ActionPickerView.h"

#include "Tobrin/configuration_views/InstalledApplicationChooser.h"
#include "Tobrin/configuration_views/widgets/CustomizationBanner.h"
#include "Tobrin/configuration_views/widgets/PickerEntryFactory.h"
#include "Tobrin/configuration_views/widgets/PickerEntryWidget.h"
#include "Tobrin/configuration_views/widgets/PickerPainting.h"
#include "Tobrin/configuration_views/widgets/PickerSearchBar.h"
#include "Tobrin/configuration_views/widgets/ShortcutRecorderView.h"
#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/BadgeWidget.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"
#include "Tobrin/view_kit/widgets/DarkChrome.h"
#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/SymbolWidget.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

// A band of the panel: its fill and, optionally, a hairline along its bottom edge.
class Band : public QWidget {
public:
    Band(QWidget *parent, const Srgb &fill, bool hairline)
        : QWidget(parent)
        , m_fill(fill)
        , m_hairline(hairline)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), paint::qColor(m_fill));
        // The hairline lies inside the band, on its last pixel row, so it adds no height: in the
        // 56 high header it is drawn at y = 55.
        if (m_hairline)
            painter.fillRect(QRect(0, height() - 1, width(), 1), paint::qColor(palette::divider));
    }

private:
    Srgb m_fill;
    bool m_hairline;
};

QWidget *divider(QWidget *parent)
{
    auto *line = new Band(parent, palette::divider, false);
    line->setFixedHeight(1);
    return line;
}

} // namespace

// The presenter must not be null: m_presenter is bound to *m_owned at once, which works only
// because m_owned is declared before it. Nothing may call refresh() until the body has made the
// widgets, since it uses their pointers unchecked.
ActionPickerView::ActionPickerView(std::unique_ptr<ActionPickerPresenter> presenter, QWidget *parent)
    : QWidget(parent)
    , m_owned(std::move(presenter))
    , m_presenter(*m_owned)
    , m_refresh(*this, [this] { refresh(); })
{
    setObjectName(u"actionPicker"_s);
    setFixedWidth(static_cast<int>(ActionPickerPresenter::kWidth));
    setAutoFillBackground(true);
    // The automatic background fill takes the Window role, so the panel's colour has to be set in
    // the palette; child widgets inherit these colours unless they set their own.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, paint::qColor(palette::barBackground));
    colours.setColor(QPalette::Base, paint::qColor(palette::barBackground));
    colours.setColor(QPalette::WindowText, paint::qColor(palette::white));
    setPalette(colours);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader());
    m_banner = new CustomizationBanner(this);
    column->addWidget(m_banner);
    m_searchBar = new PickerSearchBar(m_presenter, this);
    column->addWidget(m_searchBar);
    column->addWidget(divider(this));
    // The stretch of 1 gives the list the height that the other parts leave over, so a taller
    // window lengthens the list and nothing else.
    column->addWidget(makeList(), 1);
    column->addWidget(divider(this));
    column->addWidget(makeFooter());

    // Changes go through m_refresh instead of straight to refresh(), which is what holds updates
    // back while the view is off screen.
    connect(&m_presenter, &ActionPickerPresenter::changed, &m_refresh, &ShownRefresh::request);
    connect(&m_presenter, &ActionPickerPresenter::scrollToTopRequested, this, &ActionPickerView::scrollToTop);
    // The first fill is a direct call, so the widgets have their content before any change is
    // signalled. It has to stay after the last make function.
    refresh();
}

// Left to itself, QWidget would delete the children in its own destructor, after m_owned is
// already gone. Only direct children are collected, because deleting one deletes its descendants
// too; a recursive list would then hold dangling pointers.
ActionPickerView::~ActionPickerView()
{
    // The cards read this presenter until they go (a recorder still recording writes its list back as it ends),
    // so they go before it.
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
}

QWidget *ActionPickerView::makeHeader()
{
    auto *band = new Band(this, palette::barBackground, true);
    band->setObjectName(u"pickerHeader"_s);
    band->setFixedHeight(56);
    m_title = plain::makeLabel(band, { 16.0, FontWeight::bold, true }, palette::white);
    m_title->setObjectName(u"pickerTitle"_s);

    m_paused = new ChipButton(band);
    m_paused->setObjectName(u"pausedBadge"_s);
    m_paused->setSymbol(u"pause.fill"_s);
    // The badge is a ChipButton used as a plain label: it has no click handler, so it takes no
    // focus and shows the ordinary cursor.
    m_paused->setFocusPolicy(Qt::NoFocus);
    m_paused->setCursor(Qt::ArrowCursor);
    m_paused->setStyle(ChipButton::Style { .font = { 8.5, FontWeight::bold },
        .symbolSize = 7.5,
        .foreground = palette::systemOrange,
        .fill = palette::systemOrange.withOpacity(0.16),
        .cornerRadius = 4.0,
        .horizontalPadding = 5.0,
        .verticalPadding = 2.5,
        .spacing = 3.0 });

    m_keyChip = new BadgeWidget(band);
    m_keyChip->setObjectName(u"keyChip"_s);

    m_close = new ChipButton(band);
    m_close->setObjectName(u"closeButton"_s);
    m_close->setSymbol(u"xmark"_s);
    m_close->setStyle(ChipButton::Style { .font = { 10.0, FontWeight::bold },
        .symbolSize = 10.0,
        .foreground = palette::white.withOpacity(0.65),
        .fill = palette::white.withOpacity(0.08),
        .cornerRadius = 12.0,
        .horizontalPadding = 0.0,
        .verticalPadding = 0.0 });
    // A 24 by 24 chip with a corner radius of 12 comes out as a full circle.
    m_close->setFixedChipSize(QSize(24, 24));
    connect(m_close, &QAbstractButton::clicked, &m_presenter, &ActionPickerPresenter::close);

    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(18, 0, 18, 0);
    row->setSpacing(8);
    row->addWidget(m_title);
    row->addStretch();
    row->addWidget(m_paused, 0, Qt::AlignVCenter);
    row->addWidget(m_keyChip, 0, Qt::AlignVCenter);
    row->addWidget(m_close, 0, Qt::AlignVCenter);
    return band;
}

// Creates every section up front, with the search results and the empty state below them in the
// same column. Searching therefore swaps visibility and never rebuilds the list.
QWidget *ActionPickerView::makeList()
{
    m_list = new QScrollArea(this);
    m_list->setObjectName(u"actionList"_s);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setWidgetResizable(true);
    // Tab goes to the rows and cards, never to the list around them.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->viewport()->setAutoFillBackground(false);
    // A thin indicator on the dark panel, as an overlay scroller looks.
    chrome::darkScrollBars(*m_list);
    auto *content = new QWidget;
    content->setObjectName(u"actionListContent"_s);
    content->setAutoFillBackground(false);
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 12, 0, 12);
    stack->setSpacing(18);
    const PickerEntryFactory factory = makePickerEntry;
    // m_sections is indexed by the enum value, not by the position on screen. section()
    // dereferences its slot unchecked, so a section that catalogueSections() returns, and
    // searchResults as well, must be stored here before the first refresh().
    for (PickerSection which : catalogueSections()) {
        auto *section = new PickerSectionWidget(m_presenter, which, factory, content);
        m_sections.at(static_cast<std::size_t>(which)) = section;
        stack->addWidget(section);
    }
    auto *results = new PickerSectionWidget(m_presenter, PickerSection::searchResults, factory, content);
    m_sections.at(static_cast<std::size_t>(PickerSection::searchResults)) = results;
    stack->addWidget(results);

    m_empty = new QWidget(content);
    m_empty->setObjectName(u"emptySearchState"_s);
    auto *empty = new QVBoxLayout(m_empty);
    empty->setContentsMargins(24, 20 + 28, 24, 20);
    empty->setSpacing(12);
    auto *glass = new SymbolWidget(m_empty);
    glass->setSymbol(u"magnifyingglass"_s);
    glass->setGlyphSize(30.0);
    glass->setFixedSize(36, 36);
    glass->setSymbolColour(palette::white.withOpacity(0.25));
    m_emptyTitle = plain::makeLabel(m_empty, { 13.0, FontWeight::semibold }, palette::white.withOpacity(0.85));
    m_emptyTitle->setObjectName(u"emptyTitle"_s);
    m_emptyMessage = plain::makeLabel(m_empty, { 11.0, FontWeight::regular }, palette::white.withOpacity(0.45), true);
    m_emptyMessage->setObjectName(u"emptyMessage"_s);
    m_emptyClear = new ChipButton(m_empty);
    m_emptyClear->setObjectName(u"emptyClearSearchButton"_s);
    m_emptyClear->setStyle(ChipButton::Style { .font = { 11.0, FontWeight::semibold },
        .symbolSize = 0.0,
        .foreground = palette::mintTeal,
        .fill = palette::mintTeal.withOpacity(0.12),
        .cornerRadius = 6.0,
        .horizontalPadding = 14.0,
        .verticalPadding = 5.0 });
    connect(m_emptyClear, &QAbstractButton::clicked, &m_presenter, &ActionPickerPresenter::clearSearch);
    for (QLabel *label : { m_emptyTitle, m_emptyMessage })
        label->setAlignment(Qt::AlignHCenter);
    empty->addWidget(glass, 0, Qt::AlignHCenter);
    empty->addWidget(m_emptyTitle);
    empty->addWidget(m_emptyMessage);
    empty->addSpacing(4);
    empty->addWidget(m_emptyClear, 0, Qt::AlignHCenter);
    stack->addWidget(m_empty);
    // The scroll area resizes the content to at least the viewport's height; this stretch takes
    // the surplus, so a short list stays at the top instead of spreading out.
    stack->addStretch();
    // The content was made without a parent; the scroll area takes ownership of it here, once its
    // layout is complete.
    m_list->setWidget(content);
    return m_list;
}

QWidget *ActionPickerView::makeFooter()
{
    auto *band = new Band(this, palette::barBackground, false);
    band->setObjectName(u"pickerFooter"_s);
    band->setFixedHeight(44);
    // Text, colour and enabled state are left out here because they depend on the presenter;
    // refresh() sets them.
    m_reset = new ChipButton(band);
    m_reset->setObjectName(u"resetButton"_s);
    m_reset->setSymbol(u"arrow.counterclockwise"_s);
    connect(m_reset, &QAbstractButton::clicked, &m_presenter, &ActionPickerPresenter::reset);
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(18, 0, 18, 0);
    row->setSpacing(12);
    row->addWidget(m_reset, 0, Qt::AlignVCenter);
    row->addStretch();
    return band;
}

// The order matters: edits end while the presenter still stands on the old key, and the search for
// the selected entry comes last because it reads what the entries show for the new key.
void ActionPickerView::setKey(FKey key)
{
    finishEditing();
    m_presenter.setKey(key);
    showSelectedEntry();
}

void ActionPickerView::finishEditing()
{
    // A recording is an edit too: the next key's card would go on recording into that key.
    for (ShortcutRecorderView *recorder : m_list->findChildren<ShortcutRecorderView *>())
        recorder->recorder().stopRecording();
    // Focus outside the list, such as in the search bar, is left alone, so typing a search
    // survives a change of key. Recordings were stopped above in any case, since they can run
    // without the focus being in the list.
    QWidget *focused = QApplication::focusWidget();
    if (!focused || !m_list->isAncestorOf(focused))
        return;
    // Text still being composed goes to the key it was typed for, and the focus leaves the cards before they
    // show another key, so it never passes on to a field of that key.
    QGuiApplication::inputMethod()->commit();
    focused->clearFocus();
}

// Looks for the entry that is both selected and on screen. isVisible() is false as soon as an
// ancestor is hidden, so while the picker itself is off screen nothing is found and the list keeps
// its position.
void ActionPickerView::showSelectedEntry()
{
    PickerEntryWidget *selected = nullptr;
    for (PickerSection which : catalogueSections()) {
        // The frequently used section holds copies of entries; scrolling should lead to the entry
        // in its own section.
        if (which == PickerSection::frequentlyUsed || !section(which).isVisible())
            continue;
        for (PickerEntryWidget *entry : section(which).entries()) {
            if (entry->shown().selected && entry->isVisible())
                selected = entry;
        }
    }
    // While searching, refresh() has hidden the catalogue sections, so the loop above found
    // nothing there and the results supply the entry.
    if (m_presenter.isSearching()) {
        for (PickerEntryWidget *entry : section(PickerSection::searchResults).entries()) {
            if (entry->shown().selected && entry->isVisible())
                selected = entry;
        }
    }
    if (!selected)
        return;
    // The editors the switch opened and closed change the list's height; the list scrolls only when the key's
    // selected entry is not in view where it stands now.
    // The layouts nest (editor, card, section, list) and each pass settles one level of them.
    for (int level = 0; level < 4; ++level) {
        // A null receiver delivers the pending layout requests of all widgets in this thread, not
        // just the list's, so nested editors report their new height before the content's layout
        // is activated.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        m_list->widget()->layout()->activate();
    }
    // When it has to scroll, 12 pixels are kept free above or below the entry, so it does not
    // stick to the edge of the viewport.
    m_list->ensureWidgetVisible(selected, 0, 12);
}

// Reads the whole state from the presenter each time and keeps none of its own, so one call after
// several changes gives the same picture as a call after each.
void ActionPickerView::refresh()
{
    const ActionPickerPresenter::Header header = m_presenter.header();
    plain::setText(*m_title, header.title);
    m_paused->setVisible(header.pausedBadge.has_value());
    // Without a badge the chip is only hidden and keeps its old text, which is replaced before it
    // shows again.
    if (header.pausedBadge) {
        m_paused->setText(header.pausedBadge->text);
        m_paused->setToolTip(header.pausedHelp.toHtmlEscaped());
    }
    m_keyChip->setBadge(header.keyChip);
    m_banner->apply(m_presenter.banner());
    m_searchBar->apply(m_presenter.searchBar());

    // Catalogue sections are not updated during a search, so their entries may be out of date
    // while hidden. The first refresh after the search applies them again.
    const bool searching = m_presenter.isSearching();
    for (PickerSection which : catalogueSections()) {
        PickerSectionWidget &widget = section(which);
        widget.setVisible(!searching);
        if (!searching)
            widget.apply(m_presenter.section(which));
    }
    PickerSectionWidget &results = section(PickerSection::searchResults);
    results.setVisible(searching);
    if (searching) {
        const ActionPickerPresenter::SearchResults found = m_presenter.searchResults();
        results.applyResults(found);
        // The empty state needs both a running search and zero results; the other branch hides it
        // when the search ends.
        m_empty->setVisible(found.entries.isEmpty());
        plain::setText(*m_emptyTitle, found.emptyTitle);
        plain::setText(*m_emptyMessage, found.emptyMessage);
        m_emptyClear->setText(found.clearTitle);
    } else {
        m_empty->setVisible(false);
    }

    const ActionPickerPresenter::ResetButton reset = m_presenter.resetButton();
    m_reset->setText(reset.text);
    m_reset->setEnabled(reset.enabled);
    // The whole style is set again on each refresh because the foreground colour comes with the
    // button's current state.
    m_reset->setStyle(ChipButton::Style { .font = { 11.0, FontWeight::medium },
        .symbolSize = 11.0,
        .foreground = reset.colour,
        .fill = palette::clear,
        .cornerRadius = 0.0,
        .horizontalPadding = 0.0,
        .verticalPadding = 2.0,
        .spacing = 5.0 });
}

void ActionPickerView::scrollToTop() { m_list->verticalScrollBar()->setValue(0); }

// Takes the first match in catalogue order. During a search only the results count, so an action
// that the search filters out gives null even though its catalogue section holds an entry for it.
PickerEntryWidget *ActionPickerView::entryFor(KeyAction action)
{
    if (m_presenter.isSearching())
        return section(PickerSection::searchResults).entry(action);
    for (PickerSection which : catalogueSections()) {
        if (which == PickerSection::frequentlyUsed)
            continue;
        if (PickerEntryWidget *found = section(which).entry(action))
            return found;
    }
    return nullptr;
}

} // namespace tobrin

/*
 * Shows one section of the picker: a header and, below it, a list of entry widgets. The
 * constructor picks the header for the section, so either m_header or the results title and count
 * exist, and the update methods check for null. apply() serves ordinary sections and
 * applyResults() the search results; both end in setEntries(). That method keeps one widget per
 * action in m_pool, creates missing ones through the factory, updates them in place and removes
 * those no longer listed. m_order remembers the layout's order, so an unchanged list isn't laid
 * out again.
 */
#include "Tobrin/configuration_views/widgets/PickerSectionWidget.h"

#include "Tobrin/configuration_views/widgets/PickerEntryWidget.h"
#include "Tobrin/configuration_views/widgets/PickerPainting.h"
#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/BadgeWidget.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"
#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/SymbolRegistry.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

// Shared by measuring and painting, which must use the same letter spacing or the chevron would
// miss the end of the title.
QFont titleFont()
{
    QFont font = paint::uiFont({ 11.0, FontWeight::bold });
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    return font;
}

constexpr double kChevronSize = 10.0;

ChipButton::Style chipStyle(const ActionPickerPresenter::FilterChip &chip)
{
    return ChipButton::Style { .font = { 9.5, chip.chosen ? FontWeight::bold : FontWeight::medium },
        .symbolSize = 0.0,
        .foreground = chip.text,
        .fill = chip.fill,
        .cornerRadius = 5.0,
        .horizontalPadding = 7.0,
        .verticalPadding = 3.0 };
}

} // namespace

// Compact keeps the header as wide as its contents, leaving room for the filter chips in the same
// row; otherwise it fills the row and can be pressed across its whole width.
SectionHeaderButton::SectionHeaderButton(bool compact, QWidget *parent)
    : QAbstractButton(parent)
    , m_compact(compact)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(compact ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SectionHeaderButton::setChevron(const QString &symbol)
{
    if (symbol == m_chevron)
        return;
    m_chevron = symbol;
    // The chevron's space doesn't depend on the symbol, so only a repaint is needed.
    update();
}

// A compact header with a title 60 wide asks for 60 + 6 + 12 = 78, the chevron's side being 10 *
// 1.2 = 12. The height is the larger of text and chevron plus 8.
QSize SectionHeaderButton::sizeHint() const
{
    const QFontMetricsF metrics(titleFont());
    const double width = metrics.horizontalAdvance(text()) + 6.0 + kChevronSize * 1.2 + (m_compact ? 0.0 : 40.0);
    return QSize(static_cast<int>(std::ceil(width)) + (m_compact ? 0 : 40),
        static_cast<int>(std::ceil(std::max(metrics.height(), kChevronSize * 1.2) + 8.0)));
}

void SectionHeaderButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF area = rect();
    // The compact header sits inside a row that carries the padding.
    const double pad = m_compact ? 0.0 : 20.0;
    const QFont font = titleFont();
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(paint::qColor(palette::white.withOpacity(0.45)));
    const double textWidth = metrics.horizontalAdvance(text());
    paint::text(painter, QRectF(pad, area.top(), textWidth + 2.0, area.height()),
        Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text());
    const double side = kChevronSize * 1.2;
    // Compact puts the chevron 6 points after the title. Otherwise it stands at the right edge: at
    // a width of 300 it starts at 300 - 20 - 12 = 268.
    const double x = m_compact ? pad + textWidth + 6.0 : area.right() - pad - side;
    SymbolRegistry::draw(painter, QRectF(x, area.center().y() - side / 2.0, side, side), m_chevron, kChevronSize,
        paint::qColor(palette::white.withOpacity(0.35)));
}

// The section is fixed for the widget's life, as the layout, names and header are chosen from it
// here. The entry area starts empty until the first update.
PickerSectionWidget::PickerSectionWidget(
    ActionPickerPresenter &presenter, PickerSection section, PickerEntryFactory factory, QWidget *parent)
    : QWidget(parent)
    , m_presenter(presenter)
    , m_section(section)
    , m_factory(std::move(factory))
{
    const QString id = sectionId(section);
    setObjectName(u"section."_s + id);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(section == PickerSection::searchResults ? 10 : 0);

    auto *headerRow = new QHBoxLayout;
    if (section == PickerSection::searchResults) {
        headerRow->setContentsMargins(20, 4, 20, 0);
        m_title = plain::makeLabel(this, { 11.0, FontWeight::bold }, palette::white.withOpacity(0.45));
        m_title->setFont(titleFont());
        m_title->setObjectName(u"resultsTitle"_s);
        m_count = new BadgeWidget(this);
        m_count->setObjectName(u"resultCount"_s);
        headerRow->addWidget(m_title);
        headerRow->addStretch();
        headerRow->addWidget(m_count);
    } else {
        const bool frequent = section == PickerSection::frequentlyUsed;
        m_header = new SectionHeaderButton(frequent, this);
        m_header->setObjectName(u"sectionHeader."_s + id);
        connect(m_header, &QAbstractButton::clicked, this, [this] { m_presenter.toggleSection(m_section); });
        if (frequent) {
            headerRow->setContentsMargins(20, 4, 20, 4);
            headerRow->setSpacing(2);
            headerRow->addWidget(m_header);
            headerRow->addStretch();
            // Chips must be added in the order of the filters' numeric values, starting at 0,
            // because filterChip() uses the value as an index.
            for (ActionUsageFilter filter : allCases<ActionUsageFilter>()) {
                auto *chip = new ChipButton(this);
                chip->setObjectName(u"filterChip."_s + rawValue(filter));
                chip->setText(rawValue(filter));
                connect(chip, &QAbstractButton::clicked, this, [this, filter] { m_presenter.chooseFilter(filter); });
                m_chips.push_back(chip);
                headerRow->addWidget(chip);
            }
        } else {
            headerRow->setContentsMargins(0, 0, 0, 0);
            headerRow->addWidget(m_header);
        }
    }
    column->addLayout(headerRow);

    // The entries have a parent of their own, so collapsing the section hides them together and
    // leaves the header visible.
    m_entryArea = new QWidget(this);
    m_entryArea->setObjectName(u"entries."_s + id);
    m_entryLayout = new QVBoxLayout(m_entryArea);
    m_entryLayout->setContentsMargins(0, section == PickerSection::searchResults ? 0 : 4, 0, 0);
    m_entryLayout->setSpacing(entrySpacing(section));
    column->addWidget(m_entryArea);
}

// A collapsed section still passes its entries on, so their widgets are kept up to date while
// hidden.
void PickerSectionWidget::apply(const ActionPickerPresenter::Section &section)
{
    if (m_header) {
        if (m_header->text() != section.title) {
            m_header->setText(section.title);
            m_header->updateGeometry();
        }
        m_header->setChevron(section.chevron);
    }
    for (const ActionPickerPresenter::FilterChip &chip : section.chips) {
        // Null in a section without chips, where m_chips stays empty.
        ChipButton *button = filterChip(chip.filter);
        if (button)
            button->setStyle(chipStyle(chip));
    }
    m_entryArea->setVisible(section.expanded);
    setEntries(section.entries);
}

void PickerSectionWidget::applyResults(const ActionPickerPresenter::SearchResults &results)
{
    if (m_title)
        plain::setText(*m_title, results.title);
    if (m_count)
        m_count->setBadge(results.countChip);
    m_entryArea->setVisible(!results.entries.isEmpty());
    setEntries(results.entries);
}

// Going from A, B, C to C, A reuses the widgets of A and C, drops B and lays the two out in the
// new order. The list should name an action once, since a repeat would get the same widget again.
// An empty list drops every widget.
void PickerSectionWidget::setEntries(const QList<ActionPickerPresenter::Entry> &entries)
{
    std::vector<PickerEntryWidget *> order;
    order.reserve(static_cast<std::size_t>(entries.size()));
    for (const ActionPickerPresenter::Entry &entry : entries) {
        // The reference points into the pool: a new action starts as null, and the assignment
        // below stores the widget there directly.
        PickerEntryWidget *&widget = m_pool[entry.action];
        if (!widget) {
            widget = m_factory(m_presenter, entry, m_entryArea);
            widget->setObjectName(sectionId(m_section) + u'.' + rawValue(entry.action));
        }
        // New and reused widgets take the same path, so the factory needn't fill in the entry's
        // current state.
        widget->apply(entry);
        order.push_back(widget);
    }
    // Entries that left the list go once the event that changed it is over (it may be one of their own clicks).
    for (auto it = m_pool.begin(); it != m_pool.end();) {
        if (std::find(order.begin(), order.end(), it->second) == order.end()) {
            it->second->hide();
            // Frees the name at once, in case the action returns and gets a new widget before this
            // one is deleted.
            it->second->setObjectName(QString());
            m_entryLayout->removeWidget(it->second);
            it->second->deleteLater();
            it = m_pool.erase(it);
        } else {
            ++it;
        }
    }
    // A dropped widget is still in m_order, so the lists differ after any removal and its old
    // pointer is overwritten below.
    if (order != m_order) {
        // Taking the widgets out of the layout keeps their parent and state, so reordering doesn't
        // rebuild an open editor.
        for (PickerEntryWidget *widget : order)
            m_entryLayout->removeWidget(widget);
        for (PickerEntryWidget *widget : order) {
            m_entryLayout->addWidget(widget);
            widget->show();
        }
        m_order = std::move(order);
    }
}

// Looks up without inserting. Since setEntries() removes what has left, null means the action
// isn't in the current list.
PickerEntryWidget *PickerSectionWidget::entry(KeyAction action) const
{
    const auto it = m_pool.find(action);
    return it == m_pool.end() ? nullptr : it->second;
}

ChipButton *PickerSectionWidget::filterChip(ActionUsageFilter filter) const
{
    const auto index = static_cast<std::size_t>(filter);
    return index < m_chips.size() ? m_chips.at(index) : nullptr;
}

} // namespace tobrin

/*
 * Turns the clipboard history into what the panel draws and routes the panel's clicks and keys
 * back. The manager owns the entries; this class holds a filtered copy of them, remade by
 * refilter() when the history or the search text changes, after which changed() tells the view to
 * read again. Row indexes given to the paste, pin and delete methods are positions in that
 * filtered copy, so they hold only until the next refilter. Pinning, deleting and clearing go to
 * the manager, and their effect comes back through its itemsChanged signal.
 */
#include "Tobrin/panels/ClipboardHistoryPresenter.h"

#include "Tobrin/panels/ClipboardHistoryManager.h"
#include "Tobrin/view_kit/Palette.h"

#include <QLocale>
#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

using palette::mintTeal;
using palette::white;

constexpr Srgb red = palette::systemRed;

// Designated initialisers must stand in the order Style declares its fields, so a new field goes
// in the same place in both lists. One left out here gets its default value without an error.
const ClipboardHistoryPresenter::Style kStyle {
    .cardBackground = { 0.08, 0.08, 0.10, 0.96 },
    .headerBackground = { 0.09, 0.09, 0.11 },
    .footerBackground = { 0.08, 0.08, 0.10 },
    .cardBorder = mintTeal.withOpacity(0.35),
    .firstDivider = white.withOpacity(0.08),
    .secondDivider = white.withOpacity(0.06),
    .searchBackground = white.withOpacity(0.04),
    .closeBackground = white.withOpacity(0.06),
    .headerSymbol = mintTeal,
    .title = white,
    .hint = white.withOpacity(0.45),
    .closeGlyph = white.withOpacity(0.6),
    .searchGlyph = white.withOpacity(0.4),
    .searchText = white,
    .emptySymbol = white.withOpacity(0.25),
    .emptyTitle = white.withOpacity(0.5),
    .emptySubtitle = white.withOpacity(0.3),
    .rowBackground = white.withOpacity(0.04),
    .rowBorder = white.withOpacity(0.04),
    .pinnedRowBorder = mintTeal.withOpacity(0.3),
    .rowPreview = white.withOpacity(0.9),
    .rowDetail = white.withOpacity(0.4),
    .rowBullet = white.withOpacity(0.2),
    .rowDot = white.withOpacity(0.15),
    .badgeBackground = mintTeal.withOpacity(0.15),
    .badgeText = mintTeal,
    .pinGlyph = white.withOpacity(0.3),
    .pinnedGlyph = mintTeal,
    .deleteGlyph = white.withOpacity(0.3),
    .footerCount = white.withOpacity(0.5),
    .clearHistory = red.withOpacity(0.8),
    .headerSymbolFont = { 15, FontWeight::bold },
    .titleFont = { 13, FontWeight::bold, true },
    .hintFont = { 10, FontWeight::medium },
    .closeFont = { 11, FontWeight::bold },
    .searchFont = { 12 },
    .emptySymbolFont = { 28 },
    .emptyTitleFont = { 12, FontWeight::medium },
    .emptySubtitleFont = { 10 },
    .previewFont = { 11, FontWeight::medium },
    .detailFont = { 9 },
    .badgeFont = { 10, FontWeight::bold },
    .pinFont = { 11 },
    .deleteFont = { 10 },
    .footerFont = { 10, FontWeight::medium },
};

} // namespace

const ClipboardHistoryPresenter::Style &ClipboardHistoryPresenter::style() { return kStyle; }

// Either callback may be empty; it is tested before each call.
ClipboardHistoryPresenter::ClipboardHistoryPresenter(
    ClipboardHistoryManager &manager, Dismiss onDismiss, Paste onPaste, QObject *parent)
    : QObject(parent)
    , m_manager(manager)
    , m_onDismiss(std::move(onDismiss))
    , m_onPaste(std::move(onPaste))
{
    connect(&m_manager, &ClipboardHistoryManager::itemsChanged, this, &ClipboardHistoryPresenter::itemsChanged);
    // Forwarded without refiltering: a change in the save state alters the footer's wording but
    // not which entries match.
    connect(&m_manager, &ClipboardHistoryManager::saveFailingChanged, this, &ClipboardHistoryPresenter::changed);
    // Fills the list before the view first asks for it; no changed() is sent for this.
    refilter();
}

// A search typed as "É" finds "e" followed by a combining acute accent: both compose to one
// character and then lower to "é".
QString ClipboardHistoryPresenter::fold(const QString &text)
{
    // Canonically equal texts fold alike; the locale decides what lower case is.
    return QLocale().toLower(text.normalized(QString::NormalizationForm_C));
}

// Both arguments must already come from fold(), since the comparison itself is exact.
bool ClipboardHistoryPresenter::matches(const QString &foldedText, const QString &foldedSearch)
{
    return foldedText.contains(foldedSearch);
}

void ClipboardHistoryPresenter::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    // Must precede refilter(), which compares against the folded search and not the typed one.
    m_foldedSearch = fold(text);
    refilter();
    Q_EMIT changed();
}

void ClipboardHistoryPresenter::itemsChanged()
{
    // Forget the folded texts of entries that are gone.
    QHash<QUuid, QString> kept;
    // Carrying folds over by id relies on an entry's text staying the same for as long as its id
    // does. Entries never folded are skipped here and folded when a search first needs them.
    for (const ClipboardItem &item : m_manager.items()) {
        const auto found = m_folded.constFind(item.id);
        if (found != m_folded.cend())
            kept.insert(item.id, *found);
    }
    m_folded = std::move(kept);
    refilter();
    Q_EMIT changed();
}

void ClipboardHistoryPresenter::refilter()
{
    const QList<ClipboardItem> &items = m_manager.items();
    // Trimming only decides whether there is a search at all. Three spaces list everything, while
    // " foo" finds only texts with a space before "foo".
    if (trimmedBlank(m_searchText).isEmpty()) {
        m_filtered = items;
        return;
    }
    m_filtered.clear();
    for (const ClipboardItem &item : items) {
        auto folded = m_folded.find(item.id);
        // The first search folds every entry; later keystrokes find the result here and only
        // compare.
        if (folded == m_folded.end())
            folded = m_folded.insert(item.id, fold(item.text));
        if (matches(*folded, m_foldedSearch))
            m_filtered.append(item);
    }
}

// Also the bound for clicks and digit keys, so a match that is not drawn cannot be acted on: with
// 40 matches, indexes 0 to 24 are accepted.
int ClipboardHistoryPresenter::rowCount() const
{
    return static_cast<int>(std::min<qsizetype>(m_filtered.size(), kMaxRows));
}

// The index is not checked here; the caller must keep it within the filtered list.
ClipboardHistoryRow ClipboardHistoryPresenter::row(int index) const
{
    const ClipboardItem &item = m_filtered.at(index);
    const ClipboardItemFacts &facts = m_manager.facts(item);
    // date() is in UTC, so without this the row would show the UTC time of day.
    const QDateTime local = item.date().toLocalTime();
    // Badges count from 1: index 0 gets "1", index 8 gets "9", and index 9 gets an empty string.
    return ClipboardHistoryRow {
        .item = item,
        .index = index,
        .badge = index < kBadgedRows ? QString::number(index + 1) : QString(),
        .preview = facts.preview,
        .characterCount = (item.isCut ? u"%1 chars, cut at 1 MB"_s : u"%1 chars"_s).arg(facts.characters),
        .time = QLocale().toString(local.time(), QLocale::ShortFormat),
        .pinSymbol = (item.isPinned ? kPinnedSymbol : kPinSymbol).toString(),
        .pinColour = item.isPinned ? kStyle.pinnedGlyph : kStyle.pinGlyph,
        .border = item.isPinned ? kStyle.pinnedRowBorder : kStyle.rowBorder,
    };
}

QList<ClipboardHistoryRow> ClipboardHistoryPresenter::rows() const
{
    QList<ClipboardHistoryRow> out;
    for (int i = 0; i < rowCount(); ++i)
        out.append(row(i));
    return out;
}

QString ClipboardHistoryPresenter::emptyTitle() const
{
    return (m_searchText.isEmpty() ? kEmptyTitle : kNoMatchTitle).toString();
}

// Counts every match, not just the rows drawn: 30 matches give 30 here beside 25 rows.
QString ClipboardHistoryPresenter::footerCount() const
{
    // Never "saved" while the history is known not to be.
    return (m_manager.isSaveFailing() ? u"%1 clips, not saved yet"_s : u"%1 clips saved"_s).arg(m_filtered.size());
}

bool ClipboardHistoryPresenter::showsClearHistory() const { return !m_manager.items().isEmpty(); }

void ClipboardHistoryPresenter::dismiss()
{
    if (m_onDismiss)
        m_onDismiss();
}

void ClipboardHistoryPresenter::pasteRow(int index)
{
    if (index < 0 || index >= rowCount())
        return;
    if (m_onPaste)
        m_onPaste(m_filtered.at(index));
}

void ClipboardHistoryPresenter::togglePinRow(int index)
{
    if (index >= 0 && index < rowCount())
        m_manager.togglePin(m_filtered.at(index));
}

void ClipboardHistoryPresenter::deleteRow(int index)
{
    if (index >= 0 && index < rowCount())
        m_manager.deleteClip(m_filtered.at(index));
}

// Pinned entries survive this, so the list may still hold rows afterwards.
void ClipboardHistoryPresenter::clearHistory() { m_manager.clearAllClips(); }

bool ClipboardHistoryPresenter::handleKey(int key, const QString &text)
{
    // Tested before the search text, so Escape closes the panel even in the middle of a search.
    if (key == Qt::Key_Escape) {
        dismiss();
        return true;
    }
    // Keys that produce no text, or more than one UTF-16 unit, are left to others.
    if (!m_searchText.isEmpty() || text.size() != 1)
        return false;
    const char16_t c = text.at(0).unicode();
    if (c < u'1' || c > u'9')
        return false;
    // '3' gives index 2, the third row.
    const int index = c - u'1';
    // Without this check pasteRow() would ignore the index, yet the key would be reported as used:
    // "7" with four rows must stay unused.
    if (index >= rowCount())
        return false;
    pasteRow(index);
    return true;
}

} // namespace tobrin

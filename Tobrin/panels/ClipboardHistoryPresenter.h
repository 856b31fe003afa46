#pragma once

#include "Tobrin/panels/ClipboardItem.h"
#include "Tobrin/view_kit/FontWeight.h"
#include "Tobrin/view_kit/Srgb.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>
#include <QUuid>

#include <functional>
#include <optional>

namespace tobrin {

class ClipboardHistoryManager;

// One row of the clipboard history list as it is drawn now.
struct ClipboardHistoryRow {
    ClipboardItem item;
    // Position in the filtered list, from 0.
    int index = 0;
    // "1" to "9" for the first nine rows; empty for the rows drawn with a dot.
    QString badge;
    QString preview;
    QString characterCount;
    QString time;
    QString pinSymbol;
    Srgb pinColour;
    Srgb border;

    friend bool operator==(const ClipboardHistoryRow &, const ClipboardHistoryRow &) = default;
};

// The clipboard history panel's content in words, numbers and colours: the filtered list, its rows, the empty
// state and the footer, and what each click, key and keystroke does. It never pastes itself: a chosen entry goes
// to the host, which hides the panel and pastes. Main thread only.
class ClipboardHistoryPresenter : public QObject {
    Q_OBJECT

public:
    // The card and its parts.
    static constexpr double kWidth = 460.0;
    static constexpr double kHeight = 480.0;
    static constexpr double kCornerRadius = 12.0;
    static constexpr double kBorderWidth = 1.2;
    static constexpr int kMaxRows = 25;
    static constexpr int kBadgedRows = 9;

    // Texts.
    static constexpr QStringView kTitle = u"Clipboard History";
    static constexpr QStringView kHint = u"Press 1–9 or click to paste";
    static constexpr QStringView kPlaceholder = u"Search copied text, code, URLs...";
    static constexpr QStringView kEmptyTitle = u"No items in clipboard history yet";
    static constexpr QStringView kNoMatchTitle = u"No matching clips found";
    static constexpr QStringView kEmptySubtitle = u"Copy text or code anywhere on your Mac";
    static constexpr QStringView kClearHistory = u"Clear History";
    static constexpr QStringView kBullet = u"•";

    // Symbols.
    static constexpr QStringView kHeaderSymbol = u"doc.on.clipboard.fill";
    static constexpr QStringView kCloseSymbol = u"xmark";
    static constexpr QStringView kSearchSymbol = u"magnifyingglass";
    static constexpr QStringView kClearSearchSymbol = u"xmark.circle.fill";
    static constexpr QStringView kEmptySymbol = u"doc.text.magnifyingglass";
    static constexpr QStringView kPinSymbol = u"pin";
    static constexpr QStringView kPinnedSymbol = u"pin.fill";
    static constexpr QStringView kDeleteSymbol = u"trash";

    // Colours and fonts of every part, as drawn.
    struct Style {
        Srgb cardBackground;
        Srgb headerBackground;
        Srgb footerBackground;
        Srgb cardBorder;
        Srgb firstDivider;
        Srgb secondDivider;
        Srgb searchBackground;
        Srgb closeBackground;
        Srgb headerSymbol;
        Srgb title;
        Srgb hint;
        Srgb closeGlyph;
        Srgb searchGlyph;
        Srgb searchText;
        Srgb emptySymbol;
        Srgb emptyTitle;
        Srgb emptySubtitle;
        Srgb rowBackground;
        Srgb rowBorder;
        Srgb pinnedRowBorder;
        Srgb rowPreview;
        Srgb rowDetail;
        Srgb rowBullet;
        Srgb rowDot;
        Srgb badgeBackground;
        Srgb badgeText;
        Srgb pinGlyph;
        Srgb pinnedGlyph;
        Srgb deleteGlyph;
        Srgb footerCount;
        Srgb clearHistory;
        FontSpec headerSymbolFont;
        FontSpec titleFont;
        FontSpec hintFont;
        FontSpec closeFont;
        FontSpec searchFont;
        FontSpec emptySymbolFont;
        FontSpec emptyTitleFont;
        FontSpec emptySubtitleFont;
        FontSpec previewFont;
        FontSpec detailFont;
        FontSpec badgeFont;
        FontSpec pinFont;
        FontSpec deleteFont;
        FontSpec footerFont;
    };
    static const Style &style();

    using Dismiss = std::function<void()>;
    using Paste = std::function<void(const ClipboardItem &)>;

    // Reads the history at once; the history must outlive the view.
    ClipboardHistoryPresenter(
        ClipboardHistoryManager &manager, Dismiss onDismiss, Paste onPaste, QObject *parent = nullptr);

    const QString &searchText() const { return m_searchText; }
    // Sets the search text exactly as typed; blanks count.
    void setSearchText(const QString &text);
    bool showsClearSearchButton() const { return !m_searchText.isEmpty(); }

    // Every entry that matches the search, newest first.
    const QList<ClipboardItem> &filteredItems() const { return m_filtered; }
    // The rows drawn: the first 25 matches.
    QList<ClipboardHistoryRow> rows() const;
    ClipboardHistoryRow row(int index) const;
    int rowCount() const;

    bool showsEmptyState() const { return m_filtered.isEmpty(); }
    QString emptyTitle() const;
    // "N clips saved", or "N clips, not saved yet" while the history is known not to be saved.
    QString footerCount() const;
    // Offered while the history holds anything, whatever the search shows.
    bool showsClearHistory() const;

    // What the controls do.
    void dismiss();
    void clearSearch() { setSearchText({}); }
    void pasteRow(int index);
    void togglePinRow(int index);
    void deleteRow(int index);
    void clearHistory();
    // A key typed while the panel has the focus: Escape dismisses; a digit 1 to 9 pastes that row while the search
    // field is empty (a search takes digits as text). Answers whether the key was used.
    bool handleKey(int key, const QString &text);

    // Whether the text contains the search, ignoring case in the user's locale; the search is used untrimmed.
    static bool matches(const QString &foldedText, const QString &foldedSearch);
    // The text as the search compares it.
    static QString fold(const QString &text);

Q_SIGNALS:
    // The list, the search text or anything drawn from them changed.
    void changed();

private:
    void refilter();
    void itemsChanged();

    ClipboardHistoryManager &m_manager;
    Dismiss m_onDismiss;
    Paste m_onPaste;
    QString m_searchText;
    QString m_foldedSearch;
    QList<ClipboardItem> m_filtered;
    // Folded texts by entry id, kept across keystrokes.
    QHash<QUuid, QString> m_folded;
};

} // namespace tobrin

/*
 * Runs the clipboard history's presenter against a real history on a simulated machine. Clips go
 * in through the history or the simulated pasteboard, and the tests read back what the presenter
 * offers a view: rows, badges, footer, empty state and buttons. Controls are called by row number
 * within the current search, and their effect is read from the history or from the two callbacks,
 * which here only collect what they are told. Tests that need a clean history for each case make
 * their own world.
 */
#include "Tobrin/panels/ClipboardHistoryPresenter.h"

#include "ClipboardWorld.h"
#include "Tobrin/view_kit/Palette.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace clipboard;
using namespace Qt::Literals::StringLiterals;

namespace {

class ClipboardHistoryPresenterTest : public ::testing::Test {
protected:
    ClipboardWorld w;
    QStringList dismissed;
    QStringList pasted;
    // Must stay below the other members: its initialiser calls w.history(), which makes the
    // history, and its callbacks append to the two lists.
    ClipboardHistoryPresenter view { w.history(), [this] { dismissed.append(u"dismiss"_s); },
        [this](const ClipboardItem &item) { pasted.append(item.text); } };

    // Records the texts oldest first, so the last is the newest.
    void add(const QStringList &texts)
    {
        for (const QString &text : texts)
            w.history().addClipManually(text);
    }
    QStringList shownTexts() const
    {
        QStringList out;
        for (const ClipboardHistoryRow &row : view.rows())
            out.append(row.item.text);
        return out;
    }
};

TEST_F(ClipboardHistoryPresenterTest, AtMost25RowsWithBadgesThenDotsAndTheCountOfAll)
{
    // Counting down makes "entry 1" the newest, so it comes first and the texts rise with the row
    // number.
    for (int i = 40; i >= 1; --i)
        add({ u"entry %1"_s.arg(i) });
    const QList<ClipboardHistoryRow> rows = view.rows();
    ASSERT_EQ(rows.size(), 25);
    EXPECT_EQ(view.footerCount(), u"40 clips saved"_s);
    for (int i = 0; i < 25; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].index, i);
        // Row 8 carries the last badge, "9"; row 9 has none.
        EXPECT_EQ(rows[i].badge, i < 9 ? QString::number(i + 1) : QString());
    }
    // During a search the badges number the matches from 1.
    view.setSearchText(u"entry 3"_s);
    // The search finds parts of a text: "entry 3" itself and "entry 30" to "entry 39" make 11
    // matches. Row 9 is then "entry 38", the first without a badge, and the footer counts matches
    // instead of all 40.
    EXPECT_EQ(shownTexts(),
        (QStringList { u"entry 3"_s, u"entry 30"_s, u"entry 31"_s, u"entry 32"_s, u"entry 33"_s, u"entry 34"_s,
            u"entry 35"_s, u"entry 36"_s, u"entry 37"_s, u"entry 38"_s, u"entry 39"_s }));
    EXPECT_EQ(view.row(0).badge, u"1"_s);
    EXPECT_EQ(view.row(9).badge, QString());
    EXPECT_EQ(view.footerCount(), u"11 clips saved"_s);
}

// While the history's file cannot be written the footer stops saying the clips are saved, and says so again once
// the retry has written them.
TEST_F(ClipboardHistoryPresenterTest, TheFooterSaysSavedOnlyWhileTheHistoryIs)
{
    add({ u"one"_s });
    // Made after the first clip, so only signals from the second one on are counted.
    QSignalSpy changed(&view, &ClipboardHistoryPresenter::changed);
    w.sys.dataFolder.setWritesFail(true);
    add({ u"two"_s });
    EXPECT_EQ(view.footerCount(), u"2 clips, not saved yet"_s);
    EXPECT_GE(changed.size(), 2);
    w.sys.dataFolder.setWritesFail(false);
    // Time is absolute and starts at 0, where the failed write took place, so this reaches the
    // moment of the retry.
    w.at(std::chrono::duration<double>(KeptFile::kRetryInterval).count());
    EXPECT_EQ(view.footerCount(), u"2 clips saved"_s);
    // Compares the file's bytes with the list, so the footer's words are checked against what was
    // really written.
    EXPECT_EQ(w.stored(), ClipboardItem::encodeList(w.history().items()));
}

TEST_F(ClipboardHistoryPresenterTest, Search)
{
    struct Case {
        const char *name;
        QStringList history; // oldest first
        QString search;
        QStringList shown;
        // Follows the raw search text: blanks alone already bring the button, though they filter
        // nothing out.
        bool clearButton;
        QString emptyTitle;
        // Follows the whole history, not the matches: it stays true when a search finds nothing
        // among existing clips.
        bool clearHistory;
    };
    // Blanks are dropped only when there is nothing else: "world " misses "hello world", which
    // ends without a blank, and " world" misses "helloworld". The last search is an E followed by
    // a combining accent; it equals the single letter é in the first clip, while plain "cafe"
    // stays out.
    const Case cases[] = {
        { "empty history", {}, u""_s, {}, false, u"No items in clipboard history yet"_s, false },
        { "blanks only list everything", { u"b"_s, u"a"_s }, u"  "_s, { u"a"_s, u"b"_s }, true, {}, true },
        { "blanks only on an empty history", {}, u" "_s, {}, true, u"No matching clips found"_s, false },
        { "capitals find lower case", { u"hello world"_s, u"other"_s }, u"WORLD"_s, { u"hello world"_s }, true, {},
            true },
        { "a trailing blank must occur too", { u"hello world"_s }, u"world "_s, {}, true, u"No matching clips found"_s,
            true },
        { "blanks around a word are searched", { u"say hello world"_s, u"helloworld"_s }, u" world"_s,
            { u"say hello world"_s }, true, {}, true },
        { "accents are kept apart, canonical forms are not", { u"caf\u00e9"_s, u"cafe"_s }, u"CAFE\u0301"_s,
            { u"caf\u00e9"_s }, true, {}, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardWorld world;
        // Made before the clips are added, so the list has to follow later changes. The callbacks
        // can be empty because no case pastes or dismisses.
        ClipboardHistoryPresenter v(world.history(), {}, {});
        for (const QString &text : c.history)
            world.history().addClipManually(text);
        v.setSearchText(c.search);
        QStringList shown;
        for (const ClipboardItem &item : v.filteredItems())
            shown.append(item.text);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(v.showsClearSearchButton(), c.clearButton);
        EXPECT_EQ(v.showsEmptyState(), c.shown.isEmpty());
        if (v.showsEmptyState()) {
            EXPECT_EQ(v.emptyTitle(), c.emptyTitle);
        }
        EXPECT_EQ(v.footerCount(), u"%1 clips saved"_s.arg(c.shown.size()));
        EXPECT_EQ(v.showsClearHistory(), c.clearHistory);
    }
}

TEST_F(ClipboardHistoryPresenterTest, TheListFollowsTheHistoryWhileASearchIsActive)
{
    add({ u"alpha"_s, u"beta"_s });
    view.setSearchText(u"a"_s);
    EXPECT_EQ(shownTexts(), (QStringList { u"beta"_s, u"alpha"_s }));
    // Goes through the pasteboard, so the entry appears only once time has moved on and the
    // history has looked there.
    w.copy(u"gamma"_s);
    w.at(0.5);
    EXPECT_EQ(shownTexts(), (QStringList { u"gamma"_s, u"beta"_s, u"alpha"_s }));
    w.copy(u"xyz"_s);
    // "xyz" has no "a" and stays out of the matches. Without this step the count would be 3 simply
    // because the copy had not been noticed.
    w.at(1.0);
    EXPECT_EQ(view.rowCount(), 3);
}

TEST_F(ClipboardHistoryPresenterTest, RowsShowPreviewCountTimeAndPin)
{
    add({ u"  one\ntwo  \n"_s });
    const ClipboardHistoryRow row = view.row(0);
    EXPECT_EQ(row.preview, u"one two"_s);
    // 2 blanks + 3 + 1 line break + 3 + 2 blanks + 1 line break = 12, while the preview drops the
    // outer blanks and joins the lines.
    EXPECT_EQ(row.characterCount, u"12 chars"_s); // blanks and line breaks count
    EXPECT_FALSE(row.time.isEmpty());
    EXPECT_EQ(row.pinSymbol, u"pin"_s);
    EXPECT_EQ(row.pinColour, palette::white.withOpacity(0.3));
    EXPECT_EQ(row.border, palette::white.withOpacity(0.04));

    // The row is fetched again after each toggle, since the copy above keeps its old values.
    view.togglePinRow(0);
    EXPECT_EQ(view.row(0).pinSymbol, u"pin.fill"_s);
    EXPECT_EQ(view.row(0).pinColour, palette::mintTeal);
    EXPECT_EQ(view.row(0).border, palette::mintTeal.withOpacity(0.3));
    view.togglePinRow(0);
    EXPECT_EQ(view.row(0).pinColour, palette::white.withOpacity(0.3));
}

TEST_F(ClipboardHistoryPresenterTest, ControlsActOnTheMatchingEntry)
{
    add({ u"c"_s, u"b"_s, u"a"_s });
    w.history().togglePin(w.entry(u"c"_s));
    view.setSearchText(u"b"_s);
    // Row 0 of the search is "b", which is not first in the history; a position in the full list
    // would hit another entry.
    view.pasteRow(0);
    EXPECT_EQ(pasted, QStringList { u"b"_s });
    view.deleteRow(0);
    EXPECT_EQ(w.texts(), (QStringList { u"a"_s, u"*c"_s }));
    // Clearing with a search active removes every unpinned entry, not only the matches.
    view.setSearchText(u"nothing"_s);
    EXPECT_TRUE(view.showsClearHistory());
    view.clearHistory();
    EXPECT_EQ(w.texts(), (QStringList { u"*c"_s }));
    // Pasting, deleting and clearing do not themselves ask for the panel to be dismissed.
    EXPECT_TRUE(dismissed.isEmpty());
}

TEST_F(ClipboardHistoryPresenterTest, Keys)
{
    add({ u"third"_s, u"second"_s, u"first"_s });
    struct Case {
        const char *name;
        QString search;
        int key;
        QString text;
        // What handleKey returns: true when the presenter used up the key, false when it is left
        // to be typed.
        bool used;
        QStringList pasted;
        int dismissals;
    };
    // With three clips, 2 has a row and 4 has none. The search "s" still matches "second" and
    // "first", so 1 would have a row to paste; it is the search that turns the digit into text.
    const Case cases[] = {
        { "Escape dismisses", u""_s, Qt::Key_Escape, u"\x1b"_s, true, {}, 1 },
        { "Escape dismisses during a search", u"s"_s, Qt::Key_Escape, u"\x1b"_s, true, {}, 1 },
        { "a digit pastes its row", u""_s, Qt::Key_2, u"2"_s, true, { u"second"_s }, 0 },
        { "a digit beyond the rows is typed", u""_s, Qt::Key_4, u"4"_s, false, {}, 0 },
        { "0 is typed", u""_s, Qt::Key_0, u"0"_s, false, {}, 0 },
        { "during a search digits are typed", u"s"_s, Qt::Key_1, u"1"_s, false, {}, 0 },
        { "letters are typed", u""_s, Qt::Key_A, u"a"_s, false, {}, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one presenter, so what the previous case collected must go first.
        pasted.clear();
        dismissed.clear();
        view.setSearchText(c.search);
        EXPECT_EQ(view.handleKey(c.key, c.text), c.used);
        EXPECT_EQ(pasted, c.pasted);
        EXPECT_EQ(dismissed.size(), c.dismissals);
    }
}

} // namespace

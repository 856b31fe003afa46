#include "Tobrin/panels/widgets/LongLineLayout.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tobrin::LongLineLayout;

namespace {

constexpr int kLimit = LongLineLayout::kLongestWrappedWord;

QString word(qsizetype length) { return QString(length, u'x'); }

class LongLineLayoutTest : public ::testing::Test {
protected:
    LongLineLayoutTest()
    {
        editor.resize(400, 300);
        editor.show();
    }

    QPlainTextEdit editor;
    LongLineLayout layout { editor };
};

TEST_F(LongLineLayoutTest, WrapsAnywhereOnlyWhileAWordIsTooLongToWrapAtItsEnds)
{
    const QString prose = u"The quick brown fox jumps over the lazy dog. "_s.repeated(100);
    struct Case {
        const char *name;
        QString text;
        bool anywhere;
    };
    const std::vector<Case> cases {
        { "prose", prose, false },
        { "a word just short enough among prose", prose + word(kLimit) + u' ' + prose, false },
        { "a word too long among prose", prose + word(kLimit + 1) + u' ' + prose, true },
        // Joined by no-break spaces, which are no place to break a line.
        { "words joined by no-break spaces", u"ab\u00a0"_s.repeated(kLimit), true },
        // Each line ends in a break: many short lines are no long word.
        { "many short lines", QString(word(60) + u'\n').repeated(kLimit), false },
        { "a long word on a later line", prose + u'\n' + word(3 * kLimit), true },
        { "nothing", QString(), false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        editor.setPlainText(c.text);
        EXPECT_EQ(layout.wrapsAnywhere(), c.anywhere);
        EXPECT_EQ(
            editor.wordWrapMode(), c.anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    }
}

TEST_F(LongLineLayoutTest, AWordGrowingTooLongWrapsAnywhereAtOnceAndBackOnceItIsGone)
{
    const QString prose = u"The quick brown fox jumps over the lazy dog. "_s.repeated(100);
    editor.setPlainText(prose + word(kLimit) + u' ' + prose);
    ASSERT_FALSE(layout.wrapsAnywhere());

    // One more letter makes the word too long.
    QTextCursor cursor(editor.document());
    cursor.setPosition(static_cast<int>(prose.size()) + 10);
    editor.setTextCursor(cursor);
    QTest::keyClicks(&editor, u"y"_s);
    EXPECT_TRUE(layout.wrapsAnywhere());

    // A space splits it into two words that wrap at their ends again, once typing pauses.
    QTest::keyClick(&editor, Qt::Key_Space);
    EXPECT_TRUE(layout.wrapsAnywhere()) << "the whole text waits for a pause";
    QTRY_VERIFY_WITH_TIMEOUT(!layout.wrapsAnywhere(), 5000);

    // A long word pasted and taken back by undo.
    editor.moveCursor(QTextCursor::End);
    editor.insertPlainText(word(5 * kLimit));
    EXPECT_TRUE(layout.wrapsAnywhere());
    editor.undo();
    QTRY_VERIFY_WITH_TIMEOUT(!layout.wrapsAnywhere(), 5000);

    // A text replaced whole is decided at once.
    editor.setPlainText(word(2 * kLimit));
    EXPECT_TRUE(layout.wrapsAnywhere());
    editor.clear();
    EXPECT_FALSE(layout.wrapsAnywhere());
}

TEST_F(LongLineLayoutTest, ALongLineKeepsItsGlyphsAndIsShapedOnlyWhereItsScriptNeeds)
{
    const QString shortLine = u"short line\n"_s;
    const QString longLine = u"word "_s.repeated(LongLineLayout::kLongLine / 5 + 1);
    editor.setPlainText(shortLine + longLine);
    EXPECT_TRUE(layout.shapesOnlyWhereNeeded());
    EXPECT_FALSE(editor.document()->firstBlock().layout()->cacheEnabled());
    EXPECT_TRUE(editor.document()->lastBlock().layout()->cacheEnabled());
    EXPECT_FALSE(layout.wrapsAnywhere()) << "its words are short";

    // Typing in the long line keeps it so; deleting it brings full shaping back.
    editor.moveCursor(QTextCursor::End);
    QTest::keyClicks(&editor, u"more"_s);
    EXPECT_TRUE(editor.document()->lastBlock().layout()->cacheEnabled());
    QTextCursor cursor(editor.document()->lastBlock());
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    QTRY_VERIFY_WITH_TIMEOUT(!layout.shapesOnlyWhereNeeded(), 5000);
    EXPECT_EQ(editor.toPlainText(), shortLine);
}

} // namespace

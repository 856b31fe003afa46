/*
 * Checks a scratchpad editor from outside: text goes in through setText and clear, and the tests
 * read back its counts, its copy caption and symbol, and what reached the settings or the
 * pasteboard. Settings, pasteboard and scheduler belong to one ClipboardWorld, so a test sees both
 * sides of a call and moves the clock itself. Closing shows only as a count kept by the callback.
 */
#include "Tobrin/panels/QuickScratchpadView.h"

#include "ClipboardWorld.h"
#include "Tobrin/model/Settings.h"

#include <gtest/gtest.h>

using namespace clipboard;
using namespace Qt::Literals::StringLiterals;

namespace {

class QuickScratchpadViewTest : public ::testing::Test {
protected:
    ClipboardWorld w;
    int dismissals = 0;
    // Members are built in declaration order, so the world and the counter must stay above the
    // view that is handed them.
    QuickScratchpadView view { w.sys.settings, w.sys.pasteboard, w.sys.scheduler, [this] { ++dismissals; } };

    // Tells a key that was never written (nullopt) from one holding an empty string, which is what
    // clear() leaves.
    std::optional<QString> stored() const
    {
        const QString key = setting::quickScratchpadContent.key.toString();
        if (!w.sys.settings.contains(key))
            return std::nullopt;
        return w.sys.settings.stringValue(key);
    }
};

TEST_F(QuickScratchpadViewTest, CountsUserPerceivedCharactersAndLines)
{
    struct Case {
        const char *name;
        QString text;
        qsizetype characters;
        qsizetype lines;
    };
    // The emoji is five code points, three people and two joiners, yet one character. A final line
    // feed opens another line, so "a\n" has two.
    const Case cases[] = {
        { "empty", u""_s, 0, 0 },
        { "one letter", u"a"_s, 1, 1 },
        { "a letter and a line feed", u"a\n"_s, 2, 2 },
        { "a line feed alone", u"\n"_s, 1, 2 },
        { "an accent made of two code points", u"e\u0301"_s, 1, 1 },
        { "a family emoji", u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_s, 1, 1 },
        { "three lines", u"one\ntwo\nthree"_s, 13, 3 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        view.setText(c.text);
        EXPECT_EQ(view.characterCount(), c.characters);
        EXPECT_EQ(view.lineCount(), c.lines);
        EXPECT_EQ(view.countsText(), u"%1 characters  \u2022  %2 lines"_s.arg(c.characters).arg(c.lines));
    }
}

TEST_F(QuickScratchpadViewTest, EveryEditIsStoredAtOnceAndTheStoredTextComesBack)
{
    view.appear();
    EXPECT_EQ(view.text(), QString()) << "the first time ever the editor is empty";
    EXPECT_EQ(stored(), std::nullopt) << "showing without editing writes nothing";

    view.setText(u"n"_s);
    EXPECT_EQ(stored(), u"n"_s);
    view.setText(u"no"_s);
    EXPECT_EQ(stored(), u"no"_s);
    view.clear();
    EXPECT_EQ(stored(), u""_s);

    // The next run.
    w.sys.settings.setValue(setting::quickScratchpadContent.key.toString(), u"kept\n"_s);
    QuickScratchpadView next { w.sys.settings, w.sys.pasteboard, w.sys.scheduler, {} };
    next.appear();
    EXPECT_EQ(next.text(), u"kept\n"_s);
}

TEST_F(QuickScratchpadViewTest, CopyAllConfirmsFor1Point2SecondsPerPress)
{
    view.setText(u"notes"_s);
    view.copyAll();
    EXPECT_EQ(w.sys.pasteboard.plainText(), std::optional(u"notes"_s));
    EXPECT_TRUE(view.copiedFeedback());
    EXPECT_EQ(view.copyCaption(), u"Copied!"_s);
    EXPECT_EQ(view.copySymbol(), u"checkmark"_s);

    // A second press 1 s later: the first press's reset still ends the confirmation 0.2 s after it.
    w.at(1.0);
    view.copyAll();
    // Times given to w.at count from the start, not from the last call: a reset restarted by the
    // second press would come at 2.2.
    w.at(1.19);
    EXPECT_TRUE(view.copiedFeedback());
    w.at(1.2);
    EXPECT_FALSE(view.copiedFeedback());
    EXPECT_EQ(view.copyCaption(), u"Copy All"_s);
    EXPECT_EQ(view.copySymbol(), u"doc.on.doc"_s);
}

TEST_F(QuickScratchpadViewTest, CopyAllOfAnEmptyEditorLeavesAnEmptyString)
{
    // Filled first, so that the check can tell an overwritten pasteboard from one left alone.
    w.copy(u"something else"_s);
    view.copyAll();
    EXPECT_EQ(w.sys.pasteboard.plainText(), std::optional(QString()));
    EXPECT_TRUE(view.copiedFeedback());
}

TEST_F(QuickScratchpadViewTest, EscapeDismisses)
{
    EXPECT_FALSE(view.handleKey(Qt::Key_A));
    EXPECT_TRUE(view.handleKey(Qt::Key_Escape));
    EXPECT_EQ(dismissals, 1);
}

} // namespace

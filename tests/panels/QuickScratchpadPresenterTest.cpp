#include "Tobrin/panels/QuickScratchpadPresenter.h"

#include "ClipboardWorld.h"
#include "Tobrin/model/Settings.h"
#include "Tobrin/panels/ScratchpadStore.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace clipboard;
using namespace Qt::Literals::StringLiterals;

namespace {

class QuickScratchpadPresenterTest : public ::testing::Test {
protected:
    ClipboardWorld w;
    int dismissals = 0;
    ScratchpadStore store { { .folder = w.sys.dataFolder, .settings = w.sys.settings, .notice = {} } };
    QuickScratchpadPresenter view { store, w.sys.pasteboard, w.sys.scheduler, [this] { ++dismissals; } };

    // The scratchpad's file as the data folder holds it.
    std::optional<QString> stored() const
    {
        const std::optional<QByteArray> bytes = w.sys.dataFolder.bytesOf(ScratchpadStore::kFileName.toString());
        if (!bytes)
            return std::nullopt;
        return QString::fromUtf8(*bytes);
    }
};

TEST_F(QuickScratchpadPresenterTest, CountsUserPerceivedCharactersAndLines)
{
    struct Case {
        const char *name;
        QString text;
        qsizetype characters;
        qsizetype lines;
    };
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

TEST_F(QuickScratchpadPresenterTest, EveryEditIsStoredAtOnceAndTheStoredTextComesBack)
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

    view.setText(u"kept \U0001F600\n"_s);

    // The next run.
    ScratchpadStore nextStore { { .folder = w.sys.dataFolder, .settings = w.sys.settings, .notice = {} } };
    QuickScratchpadPresenter next { nextStore, w.sys.pasteboard, w.sys.scheduler, {} };
    next.appear();
    EXPECT_EQ(next.text(), u"kept \U0001F600\n"_s);
}

// An earlier version kept the text in the settings: it is read from there once, moved into the scratchpad's file
// and the setting removed; a file already there wins over a setting left behind.
TEST_F(QuickScratchpadPresenterTest, TheTextOfAnEarlierVersionMovesToItsFile)
{
    const QString key = setting::quickScratchpadContent.key.toString();
    w.sys.settings.setValue(key, u"from the settings\n"_s);
    view.appear();
    EXPECT_EQ(view.text(), u"from the settings\n"_s);
    EXPECT_EQ(stored(), u"from the settings\n"_s);
    EXPECT_FALSE(w.sys.settings.contains(key));

    w.sys.settings.setValue(key, u"left behind"_s);
    ScratchpadStore again { { .folder = w.sys.dataFolder, .settings = w.sys.settings, .notice = {} } };
    EXPECT_EQ(again.text(), u"from the settings\n"_s);
    EXPECT_FALSE(w.sys.settings.contains(key));
}

// A write that fails keeps the earlier file and says so once, and the footer stops saying the text is saved;
// the text is written once space returns, and the footer says so again.
TEST_F(QuickScratchpadPresenterTest, AFailedSaveKeepsTheFileSaysSoAndIsWrittenLater)
{
    QStringList notices;
    ScratchpadStore failing { { .folder = w.sys.dataFolder,
        .settings = w.sys.settings,
        .notice = [&](const QString &text) { notices.append(text); },
        .retryInterval = std::chrono::milliseconds(10) } };
    QuickScratchpadPresenter editor { failing, w.sys.pasteboard, w.sys.scheduler, [] {} };
    QSignalSpy hintChanged(&editor, &QuickScratchpadPresenter::hintChanged);
    editor.setText(u"first"_s);
    EXPECT_EQ(editor.hint(), u"Auto-saved  \u2022  Press Esc to close"_s);
    w.sys.dataFolder.setWritesFail(true);
    editor.setText(u"second"_s);
    editor.setText(u"third"_s);
    w.at(1);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith(u"Could not save the scratchpad"_s)) << notices[0].toStdString();
    EXPECT_EQ(stored(), u"first"_s);
    EXPECT_EQ(editor.hint(), u"Not saved yet  \u2022  Press Esc to close"_s);
    EXPECT_EQ(hintChanged.size(), 1);

    w.sys.dataFolder.setWritesFail(false);
    w.at(1.5);
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[1], u"Saved the scratchpad again"_s);
    EXPECT_EQ(stored(), u"third"_s);
    EXPECT_EQ(editor.hint(), u"Auto-saved  \u2022  Press Esc to close"_s);
    EXPECT_EQ(hintChanged.size(), 2);
}

// The editor open while its file could not be read shows the file's text and what was typed, once the file is read
// again; what is typed next goes on from there, and keeps both.
TEST_F(QuickScratchpadPresenterTest, AnOpenEditorShowsTheTextOfAFileReadAgain)
{
    ASSERT_TRUE(w.sys.dataFolder.ensureExists());
    const QString path = w.sys.dataFolder.filePath(ScratchpadStore::kFileName.toString());
    ASSERT_TRUE(QDir().mkdir(path));
    view.appear();
    QSignalSpy textChanged(&view, &QuickScratchpadPresenter::textChanged);
    view.setText(u"typed"_s);
    ASSERT_TRUE(QDir().rmdir(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("theirs");
    file.close();
    w.at(std::chrono::duration<double>(KeptFile::kRetryInterval).count() + 0.1);
    EXPECT_EQ(view.text(), u"theirs\n\ntyped"_s);
    EXPECT_EQ(textChanged.size(), 2);
    view.setText(view.text() + u"!"_s);
    EXPECT_EQ(stored(), u"theirs\n\ntyped!"_s);
}

TEST_F(QuickScratchpadPresenterTest, CopyAllConfirmsFor1Point2SecondsPerPress)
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
    w.at(1.19);
    EXPECT_TRUE(view.copiedFeedback());
    w.at(1.2);
    EXPECT_FALSE(view.copiedFeedback());
    EXPECT_EQ(view.copyCaption(), u"Copy All"_s);
    EXPECT_EQ(view.copySymbol(), u"doc.on.doc"_s);
}

TEST_F(QuickScratchpadPresenterTest, CopyAllOfAnEmptyEditorLeavesAnEmptyString)
{
    w.copy(u"something else"_s);
    view.copyAll();
    EXPECT_EQ(w.sys.pasteboard.plainText(), std::optional(QString()));
    EXPECT_TRUE(view.copiedFeedback());
}

TEST_F(QuickScratchpadPresenterTest, EscapeDismisses)
{
    EXPECT_FALSE(view.handleKey(Qt::Key_A));
    EXPECT_TRUE(view.handleKey(Qt::Key_Escape));
    EXPECT_EQ(dismissals, 1);
}

} // namespace

#include "DispatchWorld.h"

#include <gtest/gtest.h>

using namespace dispatch;
using namespace Qt::Literals::StringLiterals;

namespace {

class TextPasteTest : public ::testing::Test {
protected:
    DispatchWorld w;
    TextPaste &paste = w.executor.textPaste();
};

TEST_F(TextPasteTest, PreviousTextComesBack600msAfterThePaste)
{
    w.sys.pasteboard.copyFromOtherProgram(u"abc"_s);
    paste.pasteText(u"Hello"_s);
    EXPECT_EQ(w.effects(), (QStringList { u"pasteboard clear"_s, u"pasteboard write Hello"_s, u"key 9 0x100000"_s }));
    w.at(0.599);
    EXPECT_EQ(w.sys.pasteboard.plainText(), std::optional<QString>(u"Hello"_s));
    w.at(0.6);
    EXPECT_EQ(w.sys.pasteboard.plainText(), std::optional<QString>(u"abc"_s));
    EXPECT_EQ(w.effects().mid(3), (QStringList { u"pasteboard clear"_s, u"pasteboard write abc"_s }));
}

TEST_F(TextPasteTest, WithoutPreviousPlainTextTheSnippetStaysAndOtherContentIsGone)
{
    w.sys.pasteboard.copyFromOtherProgram(std::nullopt); // an image
    paste.pasteText(u"Hello"_s);
    w.at(5);
    EXPECT_EQ(w.sys.pasteboard.plainText(), std::optional<QString>(u"Hello"_s));
    EXPECT_FALSE(w.sys.pasteboard.holdsOtherContent());
    EXPECT_EQ(w.sys.trace.ofKind(u"pasteboard"_s).size(), 2);
}

TEST_F(TextPasteTest, RestoreOverwritesWhatWasCopiedMeanwhile)
{
    w.sys.pasteboard.copyFromOtherProgram(u"abc"_s);
    paste.pasteText(u"Hello"_s);
    w.at(0.3);
    w.sys.pasteboard.copyFromOtherProgram(u"newer"_s);
    w.at(1);
    EXPECT_EQ(w.sys.pasteboard.plainText(), std::optional<QString>(u"abc"_s));
}

TEST_F(TextPasteTest, InATestRunThePasteboardChangesButNoKeyIsSent)
{
    // Callers make the test check; the paste itself only loses its key stroke.
    w.setTestRun(true);
    w.sys.pasteboard.copyFromOtherProgram(u"abc"_s);
    paste.pasteText(u"Hello"_s);
    w.at(1);
    EXPECT_TRUE(w.keyEvents().isEmpty());
    EXPECT_EQ(w.sys.pasteboard.plainText(), std::optional<QString>(u"abc"_s));
}

// Terminal emulators take Control+V (the core's Command-V) as a key of their own and paste with Shift added. What
// counts is the application in front when the keys go out: the target the program turned to, when it was in front.
TEST(TextPasteTarget, TerminalEmulatorsGetShiftToo)
{
    const QString terminal = u"org.gnome.Terminal"_s;
    const struct {
        const char *name;
        QString front;
        QStringList effects;
    } cases[] = {
        { "editor in front", kSafari, { u"pasteboard clear"_s, u"pasteboard write hi"_s, u"key 9 0x100000"_s } },
        { "terminal in front", terminal, { u"pasteboard clear"_s, u"pasteboard write hi"_s, u"key 9 0x120000"_s } },
        { "program in front, terminal behind", kProgram,
            { u"activate org.gnome.Terminal"_s, u"pasteboard clear"_s, u"pasteboard write hi"_s,
                u"key 9 0x120000"_s } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DispatchWorld w;
        w.sys.workspace.setRunningApplications({ app(kProgram, 100), app(terminal, 300) });
        w.sys.workspace.setTerminalEmulators({ terminal });
        w.sys.windows.setWindows({ window(300, 800, 600) });
        w.front(c.front);
        ConfiguredActionFields fields;
        fields.action = KeyAction::textSnippet;
        fields.textSnippet = u"hi"_s;
        w.executor.execute(ConfiguredAction(fields));
        w.at(0.5);
        EXPECT_EQ(w.effects(), c.effects);
    }
}

} // namespace

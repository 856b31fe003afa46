#include "DispatchWorld.h"

#include <gtest/gtest.h>

using namespace dispatch;
using tobrin::PasteChord;
using tobrin::PasteRoute;
using namespace Qt::Literals::StringLiterals;

namespace {

// xterm runs beside the program, known as a terminal emulator.
void runXterm(DispatchWorld &w)
{
    RunningApplication xterm = app(u"debian-xterm"_s, 300);
    xterm.localizedName = u"XTerm"_s;
    w.sys.workspace.setRunningApplications({ app(kProgram, 100), xterm });
    w.sys.workspace.setTerminalEmulators({ u"debian-xterm"_s });
}

class TextPasteTest : public ::testing::Test {
protected:
    DispatchWorld w;
    TextPaste &paste = w.executor.textPaste();
};

TEST_F(TextPasteTest, PreviousTextComesBack600msAfterThePaste)
{
    w.sys.pasteboard.copyFromOtherProgram(u"abc"_s);
    paste.pasteText(u"Hello"_s);
    // The pasteboard is read first, off the main thread: the paste follows on a later turn.
    EXPECT_TRUE(w.effects().isEmpty());
    w.at(0);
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

// The paste waits for the program that holds the user's copy to hand it over, as long as it keeps answering: the
// read's timeout bounds each silence (before the answer, between two pieces), not the whole read. What it handed
// over comes back 0.6 s after the paste. What cannot be kept (an owner silent too long, more than the limit) is said
// in the status line, which the log keeps; a secret and content without text leave silently.
TEST(TextPasteRead, WhatThePasteboardHeldComesBackWhenItCouldBeRead)
{
    const QString huge(PasteChord::kKeptTextLimit / 3 + 1, QChar(0x4E00)); // three bytes of UTF-8 each
    const double silence = TextPaste::kReadTimeout;
    const struct {
        const char *name;
        std::optional<QString> held;
        bool concealed;
        std::optional<double> answersAfter;
        double pastedAt;
        QString heldAfterwards;
        QStringList failures;
        // After the answer, the rest comes in this many pieces, each this long after the one before.
        int pieces = 0;
        double pieceGap = 0.0;
    } cases[] = {
        { "answered at once", u"abc"_s, false, 0.0, 0.0, u"abc"_s, {} },
        { "a busy owner's answer 0.35 s late", u"abc"_s, false, 0.35, 0.35, u"abc"_s, {} },
        { "answered just within the timeout", u"abc"_s, false, silence - 0.01, silence - 0.01, u"abc"_s, {} },
        // Eight pieces 0.47 s apart take far longer in all than any one silence.
        { "a busy owner's slow pieces", u"abc"_s, false, 0.35, 0.35 + 8 * 0.47, u"abc"_s, {}, 8, 0.47 },
        { "silent just within the timeout between pieces", u"abc"_s, false, 0.35, 0.35 + 2 * (silence - 0.01), u"abc"_s,
            {}, 2, silence - 0.01 },
        { "never answered", u"abc"_s, false, std::nullopt, silence, u"Hello"_s, { u"Clipboard could not be kept"_s } },
        { "answered too late", u"abc"_s, false, silence + 0.05, silence, u"Hello"_s,
            { u"Clipboard could not be kept"_s } },
        { "silent between two pieces", u"abc"_s, false, 0.35, 0.35 + silence, u"Hello"_s,
            { u"Clipboard could not be kept"_s }, 3, silence + 0.05 },
        { "larger than the limit", huge, false, 0.0, 0.0, u"Hello"_s,
            { u"Clipboard could not be kept (over 64 MB)"_s } },
        { "a password manager's secret", u"secret"_s, true, 0.0, 0.0, u"Hello"_s, {} },
        { "an image", std::nullopt, false, 0.0, 0.0, u"Hello"_s, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DispatchWorld w;
        QStringList failures;
        QObject::connect(&w.statusLine, &StatusLine::failureShown, &w.statusLine,
            [&failures](const QString &text) { failures.append(text); });
        w.sys.pasteboard.copyFromOtherProgram(c.held, c.concealed);
        w.sys.pasteboard.setOtherProgramsAnswerAfter(c.answersAfter);
        w.sys.pasteboard.setOtherProgramsSendPieces(c.pieces, c.pieceGap);
        w.at(1);
        w.executor.textPaste().pasteText(u"Hello"_s);
        w.at(1 + c.pastedAt - 0.001);
        EXPECT_TRUE(w.keyEvents().isEmpty());
        EXPECT_TRUE(w.sys.trace.ofKind(u"pasteboard"_s).isEmpty());
        w.at(1 + c.pastedAt);
        EXPECT_EQ(w.keyEvents().value(0), u"down 9 0x100000 @%1"_s.arg(qRound((1 + c.pastedAt) * 1000)));
        EXPECT_EQ(w.sys.pasteboard.plainText(), std::optional<QString>(u"Hello"_s));
        w.at(1 + c.pastedAt + PasteTakenWait::kUntoldDelay);
        EXPECT_EQ(w.sys.pasteboard.plainText(), std::optional<QString>(c.heldAfterwards));
        EXPECT_EQ(failures, c.failures);
    }
}

// A read that takes longer than a moment says so in the status line for as long as it lasts, also once another
// press's word has come and gone meanwhile. When it ends the line is cleared, or says what was lost, or keeps what
// another press showed last.
TEST(TextPasteRead, ALongReadIsShownUntilItEnds)
{
    const double answer = TextPaste::kReadTimeout - 0.1;
    const struct {
        const char *name;
        std::optional<double> answersAfter;
        std::optional<double> otherTextAt;
        QString lineAfterwards;
    } cases[] = {
        { "a busy owner", answer, std::nullopt, QString() },
        { "a silent owner", std::nullopt, std::nullopt, u"Clipboard could not be kept"_s },
        { "another press early on", answer, 0.5, QString() },
        { "another press near the end", answer, answer - 1, u"Pressed F6"_s },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DispatchWorld w;
        w.sys.pasteboard.copyFromOtherProgram(u"abc"_s);
        w.sys.pasteboard.setOtherProgramsAnswerAfter(c.answersAfter);
        w.executor.textPaste().pasteText(u"Hello"_s);
        if (c.otherTextAt)
            w.sys.scheduler.after(*c.otherTextAt, [&w] { w.statusLine.show(u"Pressed F6"_s); });
        w.at(TextPaste::kWaitNotice - 0.001);
        EXPECT_TRUE(w.statusLine.text().isEmpty());
        const double end = c.answersAfter.value_or(TextPaste::kReadTimeout);
        // Looked at every 0.1 s, between the changes the line makes.
        for (double t = TextPaste::kWaitNotice + 0.05; t < end; t += 0.1) {
            w.at(t);
            const bool other = c.otherTextAt && t >= *c.otherTextAt && t < *c.otherTextAt + StatusLine::kActionSeconds;
            EXPECT_EQ(w.statusLine.text(), other ? u"Pressed F6"_s : TextPaste::kWaitText.toString()) << "at " << t;
        }
        w.at(end + 0.02);
        EXPECT_EQ(w.statusLine.text(), c.lineAfterwards);
        EXPECT_EQ(w.keyEvents().size(), 2);
    }
}

// A read that ends within the moment shows nothing.
TEST_F(TextPasteTest, AQuickReadShowsNothing)
{
    w.sys.pasteboard.copyFromOtherProgram(u"abc"_s);
    w.sys.pasteboard.setOtherProgramsAnswerAfter(0.1);
    paste.pasteText(u"Hello"_s);
    w.at(5);
    EXPECT_FALSE(w.effects().contains(u"status "_s + TextPaste::kWaitText));
}

// The program ending before a put-back is due puts the user's copy (and the primary selection) back at once, so that
// the clipboard holds it as the program ends and a clipboard manager keeps it; a paste still waiting for its read
// leaves the user's copy untouched.
TEST(TextPasteEnd, EndingBeforeThePutBackPutsTheUsersCopyBack)
{
    const struct {
        const char *name;
        bool xterm;
        double endAt;
        std::optional<QString> clipboard;
        std::optional<QString> selection;
        // The pasteboard tells when the text is taken; nobody takes it.
        bool tellsWhenTaken = false;
    } cases[] = {
        { "just after a paste", false, 0.1, u"copied"_s, u"selected"_s },
        { "just after a paste into xterm", true, 0.2, u"copied"_s, u"selected"_s },
        { "while the copy is being read", false, 0.05, u"copied"_s, u"selected"_s },
        { "while the target has not yet taken the text", false, 10, u"copied"_s, u"selected"_s, true },
        { "while xterm has not yet taken the text", true, 10, u"copied"_s, u"selected"_s, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DispatchWorld w;
        runXterm(w);
        if (c.xterm)
            w.front(u"debian-xterm"_s);
        w.sys.pasteboard.copyFromOtherProgram(u"copied"_s);
        w.sys.pasteboard.selectFromOtherProgram(u"selected"_s);
        w.sys.pasteboard.setOtherProgramsAnswerAfter(0.08);
        w.sys.pasteboard.setTellsWhenTaken(c.tellsWhenTaken);
        auto paste
            = std::make_unique<TextPaste>(w.sys.pasteboard, w.keys, w.sys.scheduler, w.sys.workspace, w.statusLine);
        paste->pasteText(u"Hello"_s);
        w.at(c.endAt);
        paste.reset();
        EXPECT_EQ(w.sys.pasteboard.plainText(), c.clipboard);
        EXPECT_EQ(w.sys.pasteboard.selectionText(), c.selection);
        // Nothing is left to happen later.
        const qsizetype effects = w.effects().size();
        w.at(60);
        EXPECT_EQ(w.effects().size(), effects);
    }
}

// Pastes asked for while the pasteboard is read follow it in order, and what was there before the first comes back
// after the last.
TEST_F(TextPasteTest, PastesAskedForDuringTheReadFollowItInOrder)
{
    w.sys.pasteboard.copyFromOtherProgram(u"abc"_s);
    w.sys.pasteboard.setOtherProgramsAnswerAfter(0.2);
    paste.pasteText(u"one"_s);
    w.at(0.1);
    paste.pasteText(u"two"_s);
    w.at(0.199);
    EXPECT_TRUE(w.effects().isEmpty());
    // The second stroke follows the first one's key-up.
    w.at(0.3);
    EXPECT_EQ(w.effects(),
        (QStringList { u"pasteboard clear"_s, u"pasteboard write one"_s, u"key 9 0x100000"_s, u"pasteboard clear"_s,
            u"pasteboard write two"_s, u"key 9 0x100000"_s }));
    w.at(0.5);
    paste.pasteText(u"three"_s);
    w.at(1.099);
    EXPECT_EQ(w.sys.pasteboard.plainText(), std::optional<QString>(u"three"_s));
    w.at(1.1);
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

// One route table: xterm and rxvt paste only a selection from the keyboard, other terminals paste the clipboard with
// Shift added, everything else with the plain chord. Window classes count as much as desktop-entry ids.
TEST(PasteRoute, ByTheApplicationInFront)
{
    sim::SimSystem sys;
    sys.workspace.setTerminalEmulators(
        { u"debian-xterm"_s, u"rxvt-unicode"_s, u"lxterminal"_s, u"com.apple.Terminal"_s });
    auto named = [](const QString &id, const QString &windowClass) {
        RunningApplication a = app(id, 300);
        a.localizedName = windowClass;
        return a;
    };
    const struct {
        std::optional<RunningApplication> front;
        PasteRoute route;
    } cases[] = {
        { named(u"debian-xterm"_s, u"XTerm"_s), PasteRoute::primarySelection },
        { named(QString(), u"XTerm"_s), PasteRoute::primarySelection },
        { named(QString(), u"UXTerm"_s), PasteRoute::primarySelection },
        { named(u"rxvt-unicode"_s, u"URxvt"_s), PasteRoute::primarySelection },
        { named(QString(), u"urxvt"_s), PasteRoute::primarySelection },
        { named(u"lxterminal"_s, u"Lxterminal"_s), PasteRoute::terminal },
        { named(u"com.apple.Terminal"_s, QString()), PasteRoute::terminal },
        { named(u"org.gnome.TextEditor"_s, u"Gnome-text-editor"_s), PasteRoute::standard },
        // A name that merely contains a terminal's is not that terminal.
        { named(u"xterm-notes"_s, u"XTermNotes"_s), PasteRoute::standard },
        { std::nullopt, PasteRoute::standard },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(
            c.front ? QString(c.front->bundleIdentifier + u'/' + c.front->localizedName).toStdString() : "none");
        EXPECT_EQ(PasteChord::routeFor(c.front, sys.workspace), c.route);
    }
}

// Into xterm the text goes on the primary selection too and Shift+Insert pastes it; both the clipboard and the
// selection hold what they held before once the restore delay has passed, also after pastes in quick succession.
TEST(PasteRoute, ThroughThePrimarySelectionBothSelectionsComeBack)
{
    const struct {
        const char *name;
        std::optional<QString> selectionBefore;
        QString restoreEffect;
    } cases[] = {
        { "a selection before", u"selected"_s, u"pasteboard writeSelection selected"_s },
        { "no selection before", std::nullopt, u"pasteboard clearSelection"_s },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DispatchWorld w;
        runXterm(w);
        w.front(u"debian-xterm"_s);
        w.sys.pasteboard.copyFromOtherProgram(u"copied"_s);
        w.sys.pasteboard.selectFromOtherProgram(c.selectionBefore);
        w.executor.textPaste().pasteText(u"one"_s);
        w.at(0.3);
        w.executor.textPaste().pasteText(u"two"_s);
        EXPECT_EQ(w.effects().mid(0, 4),
            (QStringList { u"pasteboard clear"_s, u"pasteboard write one"_s, u"pasteboard writeSelection one"_s,
                u"key 114 0x20000"_s }));
        w.at(0.89);
        EXPECT_EQ(w.sys.pasteboard.selectionText(), std::optional<QString>(u"two"_s));
        w.at(2);
        EXPECT_EQ(w.sys.pasteboard.plainText(), std::optional<QString>(u"copied"_s));
        EXPECT_EQ(w.sys.pasteboard.selectionText(), c.selectionBefore);
        EXPECT_TRUE(w.effects().contains(c.restoreEffect)) << w.effects().join(u", "_s).toStdString();
        EXPECT_EQ(w.sys.trace.ofKind(u"postKey"_s).size(), 4u);
    }
}

} // namespace

namespace {

// Another program takes a selection's text at a time after the paste.
struct Taking {
    double at;
    PasteboardSelection selection;
};

} // namespace

// Where the pasteboard tells when its text is taken, the user's copy (and in xterm the primary selection) comes back
// only a grace after the target first took the pasted text, however late that is, and after the bound when no target
// asks; a taking of the selection the route does not paste from (a clipboard manager reading the clipboard) does not
// count.
TEST(TextPasteTaken, TheUsersCopyComesBackOnlyOnceTheTextWasTaken)
{
    constexpr auto clipboard = PasteboardSelection::clipboard;
    constexpr auto primary = PasteboardSelection::primary;
    const double grace = PasteTakenWait::kGrace;
    const struct {
        const char *name;
        bool xterm;
        std::vector<Taking> takings;
        double restoredAt;
    } cases[] = {
        { "taken at once", false, { { 0.05, clipboard } }, 0.05 + grace },
        { "taken by a target slowed for seconds", false, { { 7.0, clipboard } }, 7.0 + grace },
        // A clipboard manager that polls the clipboard holds the user's copy away no longer.
        { "asked again and again", false, { { 2.0, clipboard }, { 2.3, clipboard }, { 2.5, clipboard } }, 2.0 + grace },
        { "never taken", false, {}, PasteTakenWait::kBound },
        { "xterm takes the primary selection late", true, { { 5.0, primary } }, 5.0 + grace },
        { "into xterm only the clipboard is read", true, { { 0.1, clipboard } }, PasteTakenWait::kBound },
        { "the primary selection is read, not the clipboard", false, { { 0.1, primary } }, PasteTakenWait::kBound },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DispatchWorld w;
        runXterm(w);
        if (c.xterm)
            w.front(u"debian-xterm"_s);
        w.sys.pasteboard.setTellsWhenTaken(true);
        w.sys.pasteboard.copyFromOtherProgram(u"copied"_s);
        w.sys.pasteboard.selectFromOtherProgram(u"selected"_s);
        w.executor.textPaste().pasteText(u"Hello"_s);
        for (const Taking &taking : c.takings)
            w.sys.scheduler.after(taking.at, [&w, taking] { w.sys.pasteboard.takeFromOtherProgram(taking.selection); });
        // The selections are read at once, and the chord follows.
        w.at(0.02);
        ASSERT_EQ(w.keyEvents().size(), 2);
        w.at(c.restoredAt - 0.001);
        EXPECT_EQ(w.sys.pasteboard.plainText(), std::optional<QString>(u"Hello"_s));
        if (c.xterm) {
            EXPECT_EQ(w.sys.pasteboard.selectionText(), std::optional<QString>(u"Hello"_s));
        }
        w.at(c.restoredAt);
        EXPECT_EQ(w.sys.pasteboard.plainText(), std::optional<QString>(u"copied"_s));
        EXPECT_EQ(w.sys.pasteboard.selectionText(), std::optional<QString>(u"selected"_s));
    }
}

// A paste within the grace after the first one's text was taken makes the put-back wait for its own text, and the
// user's copy comes back once, a grace after that one was taken.
TEST(TextPasteTaken, APasteWithinTheGraceWaitsForItsOwnText)
{
    DispatchWorld w;
    w.sys.pasteboard.setTellsWhenTaken(true);
    w.sys.pasteboard.copyFromOtherProgram(u"copied"_s);
    TextPaste &paste = w.executor.textPaste();
    paste.pasteText(u"one"_s);
    w.at(0.2);
    w.sys.pasteboard.takeFromOtherProgram(PasteboardSelection::clipboard);
    w.at(0.5);
    paste.pasteText(u"two"_s);
    w.at(3);
    EXPECT_EQ(w.sys.pasteboard.plainText(), std::optional<QString>(u"two"_s));
    w.sys.pasteboard.takeFromOtherProgram(PasteboardSelection::clipboard);
    w.at(3 + PasteTakenWait::kGrace - 0.001);
    EXPECT_EQ(w.sys.pasteboard.plainText(), std::optional<QString>(u"two"_s));
    w.at(3 + PasteTakenWait::kGrace);
    EXPECT_EQ(w.sys.pasteboard.plainText(), std::optional<QString>(u"copied"_s));
    w.at(40);
    EXPECT_EQ(w.effects().count(u"pasteboard write copied"_s), 1);
}

#include "Tobrin/panels/LazyClipboardHistory.h"
#include "X11World.h"
#include "XDesktop.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;
using namespace xdesktop;

namespace {

// One paste target: a stock program in the test display's window manager, started as a user starts it.
struct Target {
    const char *name;
    QString program;
    // The arguments that title its window and, for a terminal, run cat writing what arrives to the file.
    std::function<QStringList(const QString &title, const QString &file)> arguments;
    // Whether what arrives is read from the file (terminals) or from what the program prints (the text field).
    bool readsFile = true;
};

QStringList catInto(const QString &file) { return { u"sh"_s, u"-c"_s, u"stty raw -echo; exec cat > \"$0\""_s, file }; }

const Target kTargets[] = {
    { "xterm", u"xterm"_s,
        [](const QString &title, const QString &file) {
            return QStringList { u"-title"_s, title, u"-e"_s } + catInto(file);
        } },
    { "rxvt-unicode", u"urxvt"_s,
        [](const QString &title, const QString &file) {
            return QStringList { u"-title"_s, title, u"-e"_s } + catInto(file);
        } },
    { "lxterminal (VTE)", u"lxterminal"_s,
        [](const QString &title, const QString &file) {
            return QStringList { u"--no-remote"_s, u"-t"_s, title, u"-e"_s } + catInto(file);
        } },
    { "Qt text field", QStringLiteral(TOBRIN_TEST_TEXT_FIELD),
        [](const QString &title, const QString &) { return QStringList { title }; }, false },
};

// Text the program pastes (a snippet, a clipboard-history entry, a chain's text step) arrives as typed text in stock
// terminals and a Qt text field, with no setting of theirs changed; the clipboard and the primary selection hold
// what they held before.
class PasteEndToEnd : public x11test::WorldOnTestDisplay, public ::testing::WithParamInterface<Target> {
protected:
    static void own(const char *selection, const QString &text)
    {
        QProcess xclip;
        xclip.start(u"xclip"_s, { u"-selection"_s, QString::fromLatin1(selection), u"-i"_s });
        ASSERT_TRUE(xclip.waitForStarted());
        xclip.write(text.toUtf8());
        xclip.closeWriteChannel();
        // xclip forks to serve the selection; the parent returns once it owns it.
        ASSERT_TRUE(xclip.waitForFinished(5000));
    }
    static QString selection(const char *name)
    {
        return run(u"xclip"_s, { u"-o"_s, u"-selection"_s, QString::fromLatin1(name) });
    }
};

TEST_P(PasteEndToEnd, SnippetHistoryAndChainArriveAndBothSelectionsComeBack)
{
    const Target &target = GetParam();
    if (QStandardPaths::findExecutable(target.program).isEmpty())
        GTEST_SKIP() << target.program.toStdString() << " is not installed (scripts/install-deps installs it)";
    QTemporaryDir dir;
    const QString typed = dir.filePath(u"typed"_s);
    const QString title = u"tobrin-paste-target"_s;
    Client client(target.program, target.arguments(title, typed), title);
    ASSERT_TRUE(client.isReady()) << client.output().toStdString();
    ASSERT_TRUE(client.activate());
    ASSERT_TRUE(eventually([&] {
        const auto front = world->x->workspace().frontmostApplication();
        return front && front->processIdentifier != 0;
    }));
    auto arrived = [&] {
        if (!target.readsFile) {
            QString printed = client.output();
            if (printed.endsWith(u'\n'))
                printed.chop(1);
            return printed.section(u'\n', -1);
        }
        QFile file(typed);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };

    // The history pastes its entry, which stays on the clipboard; the selection comes back.
    own("primary", u"selected before"_s);
    LazyClipboardHistory history(world->clipboardHistoryServices());
    history.shared().pasteItem(ClipboardItem { .id = QUuid::createUuid(), .text = u"history "_s },
        world->x->workspace().frontmostApplication());
    EXPECT_TRUE(eventually([&] { return arrived() == u"history "; })) << arrived().toStdString();
    EXPECT_TRUE(eventually([&] { return selection("primary") == u"selected before"; }, 3000));

    // A snippet and a chain's text step, each by its key; both selections come back after each.
    own("clipboard", u"copied before"_s);
    world->bind(FKey::f7, ConfiguredAction({ .action = KeyAction::textSnippet, .textSnippet = u"snippet "_s }));
    ActionChainStep step;
    step.type = ActionChainStepType::textSnippet;
    step.textSnippet = u"chain"_s;
    world->bind(FKey::f8, ConfiguredAction({ .action = KeyAction::actionChain, .chainSteps = { step } }));
    run(u"xdotool"_s, { u"key"_s, u"F7"_s });
    EXPECT_TRUE(eventually([&] { return arrived() == u"history snippet "; })) << arrived().toStdString();
    run(u"xdotool"_s, { u"key"_s, u"F8"_s });
    EXPECT_TRUE(eventually([&] { return arrived() == u"history snippet chain"; })) << arrived().toStdString();
    EXPECT_TRUE(eventually(
        [&] { return selection("clipboard") == u"copied before" && selection("primary") == u"selected before"; },
        static_cast<int>(PasteTakenWait::kGrace * 1000) + 3000))
        << selection("clipboard").toStdString() << " / " << selection("primary").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Targets, PasteEndToEnd, ::testing::ValuesIn(kTargets), [](const ::testing::TestParamInfo<Target> &target) {
        std::string name;
        for (const char c : std::string(target.param.name))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

} // namespace

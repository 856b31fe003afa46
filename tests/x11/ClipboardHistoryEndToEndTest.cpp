#include "Tobrin/engine/TextPaste.h"
#include "Tobrin/panels/LazyClipboardHistory.h"
#include "X11World.h"
#include "XDesktop.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;
using namespace xdesktop;

namespace {

// The clipboard history on the real clipboard, XTest and the window manager of the test display.
class ClipboardHistoryEndToEnd : public x11test::WorldOnTestDisplay {
protected:
    void SetUp() override
    {
        WorldOnTestDisplay::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        lazy = std::make_unique<LazyClipboardHistory>(world->clipboardHistoryServices());
    }
    void TearDown() override
    {
        lazy.reset();
        WorldOnTestDisplay::TearDown();
    }

    // Another X client owns the clipboard with the text, as a copy in any application does.
    static void xclipCopy(const QString &text)
    {
        QProcess xclip;
        xclip.start(u"xclip"_s, { u"-selection"_s, u"clipboard"_s, u"-i"_s });
        ASSERT_TRUE(xclip.waitForStarted());
        xclip.write(text.toUtf8());
        xclip.closeWriteChannel();
        // xclip forks to serve the selection; the parent returns once it owns it.
        ASSERT_TRUE(xclip.waitForFinished(5000));
    }
    bool recorded(const QString &text)
    {
        const auto &items = lazy->shared().items();
        return !items.isEmpty() && items.first().text == text;
    }

    std::unique_ptr<LazyClipboardHistory> lazy;
};

TEST_F(ClipboardHistoryEndToEnd, CopiesAreRecordedAndAChosenEntryIsPastedIntoThePreviousWindow)
{
    QTemporaryDir dir;
    const QString typed = dir.filePath(u"typed"_s);
    // A stock xterm: the paste goes through the primary selection, and cat writes what arrives to the file.
    const QString name = u"tobrin-clipboard-target"_s;
    Client terminal(u"xterm"_s,
        { u"-title"_s, name, u"-e"_s, u"sh"_s, u"-c"_s, u"stty raw -echo; exec cat > \"$0\""_s, typed }, name);
    ASSERT_TRUE(terminal.isReady());
    ASSERT_TRUE(terminal.activate());
    ASSERT_TRUE(eventually([&] {
        const auto front = world->x->workspace().frontmostApplication();
        return front && front->processIdentifier != 0;
    }));

    // The panel's first showing: the paste target is what is in front, and the history comes into being.
    const std::optional<RunningApplication> target = world->x->workspace().frontmostApplication();
    lazy->shared().checkForNewClips();

    for (const QString &text : { u"first copy by xclip"_s, u"second copy by xclip"_s }) {
        QElapsedTimer timer;
        timer.start();
        xclipCopy(text);
        ASSERT_TRUE(eventually([&] { return recorded(text); }, 3000)) << text.toStdString();
        // One poll period, with room for a loaded machine.
        EXPECT_LT(timer.elapsed(), 1500) << "seen after " << timer.elapsed() << " ms";
        std::printf("recorded \"%s\" %lld ms after the copy\n", qPrintable(text), timer.elapsed());
    }
    const QList<ClipboardItem> before = lazy->shared().items();
    ASSERT_EQ(before.size(), 2);

    // Another window takes the focus, as the panel does; choosing the older entry pastes it into the terminal.
    Client other(u"xterm"_s, { u"-title"_s, u"tobrin-clipboard-other"_s }, u"tobrin-clipboard-other"_s);
    ASSERT_TRUE(other.isReady());
    ASSERT_TRUE(other.activate());
    lazy->shared().pasteItem(before.at(1), target);

    auto contents = [&] {
        QFile file(typed);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    EXPECT_TRUE(eventually([&] { return contents() == u"first copy by xclip"; })) << contents().toStdString();
    EXPECT_EQ(run(u"xclip"_s, { u"-o"_s, u"-selection"_s, u"clipboard"_s }), u"first copy by xclip"_s);
    // The paste-back is not recorded again: after two more polls the list is as it was.
    settle(1200);
    EXPECT_EQ(lazy->shared().items(), before);

    // A password manager's copy is marked concealed and never recorded.
    auto *secret = new QMimeData;
    secret->setText(u"correct horse battery staple"_s);
    secret->setData(u"x-kde-passwordManagerHint"_s, "secret");
    QGuiApplication::clipboard()->setMimeData(secret);
    settle(1200);
    EXPECT_EQ(lazy->shared().items(), before);
    QGuiApplication::clipboard()->setText(u"not a secret"_s);
    EXPECT_TRUE(eventually([&] { return recorded(u"not a secret"_s); }, 3000));
}

// A copy past the history's limit, made by a program that hands it over in pieces: the history keeps its start,
// marked as cut, and the owner is left free, so that other programs paste the whole copy at once; a snippet reads
// the whole of it before its paste and puts it back after.
TEST_F(ClipboardHistoryEndToEnd, ALargeCopyIsKeptInPartYetPastesWholeAndComesBackAfterASnippet)
{
    QString copy;
    for (int line = 0; copy.size() < 2 * 1024 * 1024; ++line)
        copy += u"line %1 of a long copy\n"_s.arg(line);
    copy += u"end"_s;
    QStringList failures;
    QObject::connect(&world->statusLine, &StatusLine::failureShown, [&](const QString &text) { failures += text; });
    lazy->shared().checkForNewClips();
    xclipCopy(copy);
    ASSERT_TRUE(eventually([&] { return !lazy->shared().items().isEmpty(); }, 5000));
    const ClipboardItem recorded = lazy->shared().items().first();
    EXPECT_TRUE(recorded.isCut);
    EXPECT_EQ(recorded.text.size(), ClipboardItem::kMaxTextBytes);
    EXPECT_TRUE(copy.startsWith(recorded.text));
    // xclip loses a request that comes while it hands the copy over in pieces to another program (a later poll of
    // the history may read it again meanwhile): a paste that gets nothing in time is asked once more. An owner left
    // waiting answers neither.
    auto pasted = [] {
        const QStringList arguments { u"-o"_s, u"-selection"_s, u"clipboard"_s };
        const QString first = run(u"xclip"_s, arguments, 8000);
        return first.isEmpty() ? run(u"xclip"_s, arguments, 8000) : first;
    };
    for (int paste = 1; paste <= 2; ++paste)
        EXPECT_TRUE(pasted() == copy) << "paste " << paste << ": another program did not get the whole copy";

    world->bind(FKey::f7, ConfiguredAction({ .action = KeyAction::textSnippet, .textSnippet = u"snippet"_s }));
    run(u"xdotool"_s, { u"key"_s, u"F7"_s });
    // The snippet goes on the clipboard for its paste, then the copy comes back.
    EXPECT_TRUE(eventually([&] { return QGuiApplication::clipboard()->ownsClipboard() && pasted() == copy; },
        static_cast<int>(PasteTakenWait::kGrace * 1000) + 15000));
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u"; "_s).toStdString();
}

} // namespace

#include "Tobrin/platform/x11/X11ClipboardReader.h"

#include "XDesktop.h"

#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;

namespace {

class X11ClipboardReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!xdesktop::hasTestDisplay())
            GTEST_SKIP() << qPrintable(xdesktop::skipReason());
        reader = x11::X11ClipboardReader::open();
        ASSERT_TRUE(reader);
    }

    // Reads once; the main thread keeps turning its event loop meanwhile, and notes its longest wait.
    std::optional<PasteboardText> read(qsizetype maxBytes, qint64 *longestTurn = nullptr,
        PasteboardSelection selection = PasteboardSelection::clipboard)
    {
        std::optional<PasteboardText> result;
        reader->read({ .selection = selection, .maxBytes = maxBytes, .timeout = kTimeout },
            [&](PasteboardText text) { result = std::move(text); });
        QElapsedTimer turn;
        qint64 longest = 0;
        const bool done = xdesktop::eventually(
            [&] {
                longest = std::max(longest, turn.isValid() ? turn.restart() : (turn.start(), 0));
                return result.has_value();
            },
            10000);
        if (longestTurn != nullptr)
            *longestTurn = longest;
        return done ? result : std::nullopt;
    }

    // Another client owns the clipboard (or the selection named) with the bytes, served by xclip as a copy in any
    // application is. xclip may return before its server owns the selection: the new owner is waited for.
    static void xclip(
        const QByteArray &bytes, const QString &target = u"UTF8_STRING"_s, const char *selectionName = "CLIPBOARD")
    {
        Display *display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        const Atom clipboard = XInternAtom(display, selectionName, False);
        const Window before = XGetSelectionOwner(display, clipboard);
        QProcess process;
        process.start(
            u"xclip"_s, { u"-selection"_s, QString::fromLatin1(selectionName).toLower(), u"-t"_s, target, u"-i"_s });
        ASSERT_TRUE(process.waitForStarted());
        process.write(bytes);
        process.closeWriteChannel();
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_TRUE(xdesktop::eventually([&] {
            const Window owner = XGetSelectionOwner(display, clipboard);
            return owner != None && owner != before;
        }));
        XCloseDisplay(display);
    }

    static constexpr double kTimeout = 0.5;
    std::unique_ptr<x11::X11ClipboardReader> reader;
};

TEST_F(X11ClipboardReaderTest, ReadsACopyWholeOrUpToTheLimit)
{
    const struct {
        const char *name;
        QByteArray bytes;
        qsizetype limit;
        QString text;
        bool cut;
    } cases[] = {
        { "a short copy", "copied text \xc3\xa9\xf0\x9f\x98\x80", 1024, u"copied text \u00e9\U0001F600"_s, false },
        // xclip hands over anything this long in pieces (INCR).
        { "5 MB in pieces", QByteArray(5 * 1024 * 1024, 'x'), 1024 * 1024, QString(1024 * 1024, u'x'), true },
        // A cut inside a character leaves the character out.
        { "cut inside a character", "ab\xf0\x9f\x98\x80", 4, u"ab"_s, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        xclip(c.bytes);
        qint64 longestTurn = 0;
        const std::optional<PasteboardText> read = this->read(c.limit, &longestTurn);
        ASSERT_TRUE(read);
        EXPECT_FALSE(read->concealed);
        ASSERT_TRUE(read->text);
        EXPECT_EQ(read->text->size(), c.text.size());
        EXPECT_EQ(*read->text, c.text);
        EXPECT_EQ(read->cut, c.cut);
        EXPECT_LT(longestTurn, 100) << "the main thread waited for the read";
    }
}

TEST_F(X11ClipboardReaderTest, AConcealedCopyIsNeverRead)
{
    xclip("secret", u"x-kde-passwordManagerHint"_s);
    const std::optional<PasteboardText> read = this->read(1024);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->concealed);
    EXPECT_FALSE(read->text);
}

TEST_F(X11ClipboardReaderTest, ReadsThePrimarySelection)
{
    xclip("selected text", u"UTF8_STRING"_s, "PRIMARY");
    const std::optional<PasteboardText> read = this->read(1024, nullptr, PasteboardSelection::primary);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, std::optional<QString>(u"selected text"_s));
    EXPECT_FALSE(read->unanswered);
}

// A client that takes the clipboard and never answers: the read gives up after the owner let its first question
// pass, says so, and the main thread never waits for it.
TEST_F(X11ClipboardReaderTest, AnOwnerThatNeverAnswersIsPassedOver)
{
    Display *display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False), window, CurrentTime);
    XSync(display, False);
    QElapsedTimer timer;
    timer.start();
    qint64 longestTurn = 0;
    const std::optional<PasteboardText> read = this->read(1024, &longestTurn);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->text);
    EXPECT_TRUE(read->unanswered);
    EXPECT_LT(timer.elapsed(), 2500);
    EXPECT_LT(longestTurn, 100);
    XCloseDisplay(display);
}

// A read that waits long on a silent clipboard owner holds up no other read: the primary selection, held by a
// program that answers, is read meanwhile.
TEST_F(X11ClipboardReaderTest, AReadBesideAStalledOneIsNotHeldUp)
{
    xclip("selected text", u"UTF8_STRING"_s, "PRIMARY");
    Display *display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False), window, CurrentTime);
    XSync(display, False);
    std::optional<PasteboardText> stalled;
    std::optional<PasteboardText> selection;
    reader->read({ .selection = PasteboardSelection::clipboard, .maxBytes = 1024, .timeout = 30 },
        [&](PasteboardText text) { stalled = std::move(text); });
    reader->read({ .selection = PasteboardSelection::primary, .maxBytes = 1024, .timeout = kTimeout },
        [&](PasteboardText text) { selection = std::move(text); });
    ASSERT_TRUE(xdesktop::eventually([&] { return selection.has_value(); }, 10000));
    EXPECT_EQ(selection->text, std::optional<QString>(u"selected text"_s));
    EXPECT_FALSE(stalled);
    // The stalled read is given up as the reader goes.
    reader.reset();
    EXPECT_FALSE(stalled);
    XCloseDisplay(display);
}

} // namespace

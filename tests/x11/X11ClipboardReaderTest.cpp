#include "Tobrin/platform/x11/X11ClipboardReader.h"

#include "Tobrin/engine/TextPaste.h"
#include "XDesktop.h"

#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <chrono>
#include <optional>
#include <thread>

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

    // Everything another client pastes from the clipboard, or none when it does not finish in a generous time.
    static std::optional<QByteArray> pasteElsewhere()
    {
        QProcess process;
        process.start(u"xclip"_s, { u"-o"_s, u"-selection"_s, u"clipboard"_s });
        if (!process.waitForFinished(15000)) {
            process.kill();
            process.waitForFinished();
            return std::nullopt;
        }
        return process.readAllStandardOutput();
    }

    static constexpr double kTimeout = 0.5;
    std::unique_ptr<x11::X11ClipboardReader> reader;
};

// A clipboard owner in plain Xlib that the test drives step by step. It answers a request for text in pieces (INCR)
// as the test says, and hears whether the requestor took what it wrote last: an owner waits for that before it goes
// on, and may answer no other program meanwhile.
class PieceByPieceOwner {
public:
    PieceByPieceOwner()
        : m_display(XOpenDisplay(nullptr))
    {
        if (m_display == nullptr)
            return;
        // A write to a requestor window that is gone fails; the test sees it as a piece never taken.
        m_previousHandler = XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
        m_clipboard = XInternAtom(m_display, "CLIPBOARD", False);
        m_utf8 = XInternAtom(m_display, "UTF8_STRING", False);
        m_incr = XInternAtom(m_display, "INCR", False);
        XSetSelectionOwner(m_display, m_clipboard, m_window, CurrentTime);
        XSync(m_display, False);
    }
    ~PieceByPieceOwner()
    {
        if (m_display == nullptr)
            return;
        XCloseDisplay(m_display);
        XSetErrorHandler(m_previousHandler);
    }
    PieceByPieceOwner(const PieceByPieceOwner &) = delete;
    PieceByPieceOwner &operator=(const PieceByPieceOwner &) = delete;

    bool isReady() const { return m_display != nullptr; }

    // Waits for the request for UTF-8 text, refusing any other target meanwhile; each request is taken up `late`
    // after it came, as a busy program does.
    bool awaitTextRequest(std::chrono::milliseconds late = {})
    {
        return xdesktop::eventually([&] {
            XEvent event;
            while (XCheckTypedWindowEvent(m_display, m_window, SelectionRequest, &event)) {
                std::this_thread::sleep_for(late);
                m_request = event.xselectionrequest;
                if (m_request.target == m_utf8)
                    return true;
                notify(None);
            }
            return false;
        });
    }
    // Answers the request for text: it comes in pieces.
    void answerInPieces(long size)
    {
        XSelectInput(m_display, m_request.requestor, PropertyChangeMask);
        XChangeProperty(m_display, m_request.requestor, m_request.property, m_incr, 32, PropModeReplace,
            reinterpret_cast<unsigned char *>(&size), 1);
        notify(m_request.property);
    }
    // Writes the next piece; an empty one ends the text.
    void send(const QByteArray &piece)
    {
        XChangeProperty(m_display, m_request.requestor, m_request.property, m_utf8, 8, PropModeReplace,
            reinterpret_cast<const unsigned char *>(piece.constData()), static_cast<int>(piece.size()));
        XFlush(m_display);
    }
    // Whether the requestor took what was written last, by deleting the property, in a generous time.
    bool taken()
    {
        return xdesktop::eventually(
            [&] {
                XEvent event;
                while (XCheckTypedWindowEvent(m_display, m_request.requestor, PropertyNotify, &event)) {
                    if (event.xproperty.atom == m_request.property && event.xproperty.state == PropertyDelete)
                        return true;
                }
                return false;
            },
            10000);
    }

private:
    void notify(Atom property)
    {
        XEvent answer {};
        answer.xselection = { .type = SelectionNotify,
            .serial = 0,
            .send_event = True,
            .display = m_display,
            .requestor = m_request.requestor,
            .selection = m_request.selection,
            .target = m_request.target,
            .property = property,
            .time = m_request.time };
        XSendEvent(m_display, m_request.requestor, False, NoEventMask, &answer);
        XFlush(m_display);
    }

    Display *m_display;
    XErrorHandler m_previousHandler = nullptr;
    Window m_window = None;
    Atom m_clipboard = None;
    Atom m_utf8 = None;
    Atom m_incr = None;
    XSelectionRequestEvent m_request {};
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

// A copy past the limit, which xclip hands over in pieces: the read stops at the limit, yet the owner is taken to the
// end of its transfer, so that other programs paste the whole copy at once, and a read with room for it gets it all.
TEST_F(X11ClipboardReaderTest, APieceByPieceCopyReadInPartIsStillPastedWhole)
{
    QByteArray copy(2 * 1024 * 1024, 'x');
    for (qsizetype i = 0; i < copy.size(); i += 1000)
        copy[i] = char('0' + i / 1000 % 10);
    xclip(copy);
    const std::optional<PasteboardText> start = read(1024 * 1024);
    ASSERT_TRUE(start);
    ASSERT_TRUE(start->text);
    EXPECT_EQ(*start->text, QString::fromLatin1(copy.first(1024 * 1024)));
    EXPECT_TRUE(start->cut);
    for (int paste = 1; paste <= 2; ++paste) {
        SCOPED_TRACE(paste);
        const std::optional<QByteArray> pasted = pasteElsewhere();
        ASSERT_TRUE(pasted) << "the owner still waits on the read";
        EXPECT_TRUE(*pasted == copy) << pasted->size() << " bytes";
    }
    const std::optional<PasteboardText> whole = read(64 * 1024 * 1024);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->text, std::optional<QString>(QString::fromLatin1(copy)));
    EXPECT_FALSE(whole->cut);
}

// The read's timeout bounds each silence of the owner, not the whole read: at a paste's timeout, a busy owner whose
// every answer or piece comes late (0.35 s, or seconds on a loaded machine) is read whole, however long that takes in
// all, while one that never answers is given up within about the timeout.
TEST_F(X11ClipboardReaderTest, AnOwnerIsWaitedForAsLongAsItKeepsAnswering)
{
    using namespace std::chrono_literals;
    const double silence = TextPaste::kReadTimeout;
    const struct {
        const char *name;
        bool answers;
        std::chrono::milliseconds lateAnswer;
        int pieces;
        std::chrono::milliseconds pieceGap;
    } cases[] = {
        { "on time", true, 0ms, 4, 0ms },
        { "slow first answers", true, 350ms, 2, 0ms },
        { "slow pieces", true, 0ms, 5, 350ms },
        { "an answer and a piece seconds late", true, 1200ms, 1, 1200ms },
        { "silent", false, 0ms, 0, 0ms },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PieceByPieceOwner owner;
        ASSERT_TRUE(owner.isReady());
        std::optional<PasteboardText> result;
        QElapsedTimer timer;
        timer.start();
        reader->read({ .selection = PasteboardSelection::clipboard, .maxBytes = 1024, .timeout = silence },
            [&](PasteboardText text) { result = std::move(text); });
        QString sent;
        if (c.answers) {
            ASSERT_TRUE(owner.awaitTextRequest(c.lateAnswer));
            owner.answerInPieces(c.pieces * 3);
            ASSERT_TRUE(owner.taken());
            for (int piece = 0; piece < c.pieces; ++piece) {
                std::this_thread::sleep_for(c.pieceGap);
                const QByteArray bytes = QByteArray::number(100 + piece);
                owner.send(bytes);
                sent += QString::fromLatin1(bytes);
                ASSERT_TRUE(owner.taken()) << "piece " << piece;
            }
            owner.send({});
        }
        ASSERT_TRUE(xdesktop::eventually([&] { return result.has_value(); }, 10000));
        EXPECT_EQ(result->unanswered, !c.answers);
        EXPECT_EQ(result->text, c.answers ? std::optional(sent) : std::nullopt);
        if (!c.answers) {
            EXPECT_GE(timer.elapsed(), qint64(silence * 1000) - 50);
            EXPECT_LT(timer.elapsed(), qint64(silence * 1000) + 1500);
        }
    }
}

// An owner slower than the read's timeout, before its answer or between two pieces of it: the read gives up, yet
// every piece the owner goes on to send is taken, to the empty last one.
TEST_F(X11ClipboardReaderTest, AnOwnerSlowerThanTheReadIsStillTakenToTheEnd)
{
    for (const bool answersLate : { true, false }) {
        SCOPED_TRACE(answersLate ? "late answer" : "late piece");
        PieceByPieceOwner owner;
        ASSERT_TRUE(owner.isReady());
        std::optional<PasteboardText> result;
        reader->read({ .selection = PasteboardSelection::clipboard, .maxBytes = 1024, .timeout = kTimeout },
            [&](PasteboardText text) { result = std::move(text); });
        ASSERT_TRUE(owner.awaitTextRequest());
        if (!answersLate) {
            owner.answerInPieces(6);
            ASSERT_TRUE(owner.taken());
            owner.send("abc");
            ASSERT_TRUE(owner.taken());
        }
        ASSERT_TRUE(xdesktop::eventually([&] { return result.has_value(); }, 10000));
        EXPECT_TRUE(result->unanswered);
        EXPECT_FALSE(result->text);
        if (answersLate) {
            owner.answerInPieces(6);
            EXPECT_TRUE(owner.taken()) << "the answer";
            owner.send("abc");
            EXPECT_TRUE(owner.taken()) << "the first piece";
        }
        owner.send("def");
        EXPECT_TRUE(owner.taken()) << "a piece after the read gave up";
        owner.send({});
        EXPECT_TRUE(owner.taken()) << "the empty last piece";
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

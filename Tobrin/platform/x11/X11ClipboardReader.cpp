#include "Tobrin/platform/x11/X11ClipboardReader.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringDecoder>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <functional>
#include <poll.h>
#include <utility>

namespace tobrin::x11 {

// One X connection, used only by the reader's thread once it runs.
class X11ClipboardReader::Session {
public:
    // How often a thread with transfers left behind looks for its jobs meanwhile.
    static constexpr std::chrono::milliseconds kTendSlice { 20 };

    explicit Session(Display *display)
        : m_display(display)
    {
        const char *names[] = { "CLIPBOARD", "TARGETS", "UTF8_STRING", "text/plain;charset=utf-8", "INCR",
            "x-kde-passwordManagerHint", "TOBRIN_CLIPBOARD_READ" };
        Atom atoms[std::size(names)];
        XInternAtoms(m_display, const_cast<char **>(names), static_cast<int>(std::size(names)), False, atoms);
        m_clipboard = atoms[0];
        m_targets = atoms[1];
        m_utf8 = atoms[2];
        m_textPlainUtf8 = atoms[3];
        m_incr = atoms[4];
        m_concealedHint = atoms[5];
        m_property = atoms[6];
    }
    ~Session() { XCloseDisplay(m_display); }

    PasteboardText read(const PasteboardRequest &request, const std::atomic<bool> &stopping)
    {
        m_timeout = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::duration<double>(std::max(request.timeout, 0.0)));
        m_stopping = &stopping;
        m_selection = request.selection == PasteboardSelection::clipboard ? m_clipboard : XA_PRIMARY;
        m_unanswered = false;
        PasteboardText result;
        if (XGetSelectionOwner(m_display, m_selection) == None)
            return result;
        const std::optional<Transfer> targets = convertWhole(m_targets, 64 * 1024);
        QList<Atom> offered;
        if (targets && targets->type == XA_ATOM) {
            const auto *atoms = reinterpret_cast<const Atom *>(targets->bytes.constData());
            offered = QList<Atom>(atoms, atoms + targets->bytes.size() / qsizetype(sizeof(Atom)));
        }
        if (offered.contains(m_concealedHint)) {
            const std::optional<Transfer> hint = convertWhole(m_concealedHint, 64);
            result.concealed = hint && hint->bytes.trimmed() == "secret";
        }
        // An owner that let one question pass without an answer is asked no more.
        if (!result.concealed && !m_unanswered) {
            // Owners that answer no list of targets are asked for UTF-8 text all the same.
            Atom target = m_utf8;
            if (!offered.isEmpty() && !offered.contains(m_utf8))
                target = offered.contains(m_textPlainUtf8) ? m_textPlainUtf8
                    : offered.contains(XA_STRING)          ? XA_STRING
                                                           : None;
            if (target != None) {
                // Decoded piece by piece: the bytes of a long text are never all kept beside it. A character cut
                // at the end stays in the decoder, left out.
                QStringDecoder decoder(target == XA_STRING ? QStringConverter::Latin1 : QStringConverter::Utf8);
                QString text;
                const std::optional<Answer> answer = convert(target, request.maxBytes,
                    { .expect = [&text](qsizetype bytes) { text.reserve(bytes); },
                        .take = [&](QByteArrayView piece) { text += QString(decoder.decode(piece)); } });
                if (answer) {
                    result.cut = answer->cut;
                    result.text = std::move(text);
                }
            }
        }
        result.unanswered = m_unanswered;
        XFlush(m_display);
        return result;
    }

    // Whether a transfer this reader gave up on may still send to it.
    bool hasLeftovers() const { return !m_leftovers.empty(); }

    // Takes what owners sent for the transfers left behind, waiting at most `wait` for it.
    void tendLeftovers(std::chrono::milliseconds wait)
    {
        pollfd fd { ConnectionNumber(m_display), POLLIN, 0 };
        ::poll(&fd, 1, static_cast<int>(wait.count()));
        XEventsQueued(m_display, QueuedAfterReading);
        tendQueued();
    }

private:
    // What an answer is read into, piece by piece.
    struct Reading {
        // Hears the least size an answer in pieces announces, before its first piece.
        std::function<void(qsizetype bytes)> expect;
        std::function<void(QByteArrayView piece)> take;
    };
    struct Answer {
        Atom type = None;
        // The owner offered more than was asked for.
        bool cut = false;
    };
    struct Transfer {
        Atom type = None;
        QByteArray bytes;
    };
    // One conversion's requestor window, and how far its transfer got.
    struct Exchange {
        Window window = None;
        // The owner answers in pieces and has begun to send them.
        bool pieces = false;
        // An owner silent this long is not waited for: the window goes.
        std::chrono::steady_clock::time_point giveUpAt;
    };
    // How long an owner may stay silent in a transfer left behind.
    static constexpr std::chrono::seconds kLeftoverPatience { 10 };

    // Waits for the next event of the kind on the window, in short slices so that stopping is heard soon; the
    // timeout counts from this call, so it bounds one silence of the owner, not its whole transfer.
    bool waitFor(Window window, int type, XEvent &event, const std::function<bool(const XEvent &)> &wanted)
    {
        const auto deadline = std::chrono::steady_clock::now() + m_timeout;
        for (;;) {
            while (XCheckTypedWindowEvent(m_display, window, type, &event)) {
                if (wanted(event))
                    return true;
            }
            tendQueued();
            const auto left
                = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || m_stopping->load()) {
                m_unanswered = true;
                return false;
            }
            pollfd fd { ConnectionNumber(m_display), POLLIN, 0 };
            ::poll(&fd, 1, static_cast<int>(std::min<long long>(left.count(), 100)));
            // Reads what arrived into Xlib's queue.
            XEventsQueued(m_display, QueuedAfterReading);
        }
    }

    // Asks the owner for the target, on a window of its own, and hands its answer to `reading`, at most `maxBytes`
    // of it; none when the owner refuses or does not answer in time. A transfer not over by then is left behind.
    std::optional<Answer> convert(Atom target, qsizetype maxBytes, const Reading &reading)
    {
        Exchange exchange { .window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0),
            .pieces = false,
            .giveUpAt = {} };
        XSelectInput(m_display, exchange.window, PropertyChangeMask);
        m_current = exchange.window;
        bool over = false;
        std::optional<Answer> answer = exchangeOn(exchange, target, maxBytes, reading, over);
        m_current = None;
        if (over) {
            XDestroyWindow(m_display, exchange.window);
        } else {
            exchange.giveUpAt = std::chrono::steady_clock::now() + kLeftoverPatience;
            m_leftovers.push_back(exchange);
        }
        return answer;
    }

    // The conversion on the exchange's window; `over` tells that the owner sends nothing more to it.
    std::optional<Answer> exchangeOn(
        Exchange &exchange, Atom target, qsizetype maxBytes, const Reading &reading, bool &over)
    {
        const Window window = exchange.window;
        XConvertSelection(m_display, m_selection, target, m_property, window, CurrentTime);
        XFlush(m_display);
        XEvent event;
        if (!waitFor(window, SelectionNotify, event, [&](const XEvent &e) {
                return e.xselection.selection == m_selection && e.xselection.target == target;
            }))
            return std::nullopt;
        if (event.xselection.property == None) {
            over = true;
            return std::nullopt;
        }
        // The owner's writing of the answer came before its notice: its property event is no piece to come.
        while (XCheckTypedWindowEvent(m_display, window, PropertyNotify, &event)) { }
        Answer answer;
        bool more = false;
        qsizetype announced = 0;
        if (!readProperty(window, maxBytes, answer.type, more, [&](QByteArrayView bytes) {
                if (answer.type != m_incr)
                    reading.take(bytes);
                else if (bytes.size() >= qsizetype(sizeof(long)))
                    announced = static_cast<qsizetype>(*reinterpret_cast<const unsigned long *>(bytes.data()));
            })) {
            over = true;
            return std::nullopt;
        }
        if (more)
            XDeleteProperty(m_display, window, m_property);
        if (answer.type != m_incr) {
            answer.cut = more;
            over = true;
            return answer;
        }
        // An answer in pieces: each deletion of the property asks for the next one; an empty one ends it.
        exchange.pieces = true;
        if (reading.expect)
            reading.expect(std::clamp<qsizetype>(announced, 0, maxBytes));
        answer.type = None;
        qsizetype received = 0;
        for (;;) {
            // Past the cut, the text read stays good whether or not the rest comes in time.
            if (!waitFor(window, PropertyNotify, event, [&](const XEvent &e) {
                    return e.xproperty.atom == m_property && e.xproperty.state == PropertyNewValue;
                }))
                return answer.cut ? std::optional(answer) : std::nullopt;
            // The owner answers no other program until its last piece is taken: the rest is taken here, unread,
            // before the read ends.
            if (answer.cut) {
                over = dropPiece(exchange, event);
                if (over)
                    return answer;
                continue;
            }
            Atom type = None;
            qsizetype size = 0;
            if (!readProperty(window, maxBytes - received, type, more, [&](QByteArrayView piece) {
                    size = piece.size();
                    reading.take(piece);
                })) {
                over = true;
                return std::nullopt;
            }
            // Gone already: no piece.
            if (type == None)
                continue;
            if (size == 0 && !more) {
                over = true;
                return answer;
            }
            answer.type = type;
            received += size;
            if (more) {
                XDeleteProperty(m_display, window, m_property);
                XFlush(m_display);
                answer.cut = true;
            }
        }
    }

    // The whole of a short answer.
    std::optional<Transfer> convertWhole(Atom target, qsizetype maxBytes)
    {
        Transfer transfer;
        const std::optional<Answer> answer = convert(
            target, maxBytes, { .expect = {}, .take = [&transfer](QByteArrayView piece) { transfer.bytes += piece; } });
        if (!answer)
            return std::nullopt;
        transfer.type = answer->type;
        return transfer;
    }

    // Reads the property, deleting it once read whole, and hands its bytes (at most `maxBytes`, but every atom of
    // a list) to `take`; `more` tells that bytes beyond them were left.
    bool readProperty(Window window, qsizetype maxBytes, Atom &type, bool &more,
        const std::function<void(QByteArrayView bytes)> &take)
    {
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char *data = nullptr;
        const long longs = static_cast<long>((std::max<qsizetype>(maxBytes, 0) + 3) / 4);
        if (XGetWindowProperty(
                m_display, window, m_property, 0, longs, True, AnyPropertyType, &type, &format, &items, &after, &data)
            != Success)
            return false;
        const qsizetype unit = format == 32 ? qsizetype(sizeof(long)) : format / 8;
        qsizetype size = qsizetype(items) * unit;
        if (type != XA_ATOM && size > maxBytes) {
            size = maxBytes;
            after = 1;
        }
        more = after > 0;
        take(QByteArrayView(reinterpret_cast<const char *>(data), data != nullptr ? size : 0));
        if (data != nullptr)
            XFree(data);
        return true;
    }

    // Takes what arrived for the transfers left behind, lets go of those that ended or went silent too long, and
    // drops what came for windows already gone.
    void tendQueued()
    {
        XEvent event;
        while (XCheckIfEvent(m_display, &event, &Session::isForLeftover, reinterpret_cast<XPointer>(this))) {
            const auto leftover = std::ranges::find(m_leftovers, event.xany.window, &Exchange::window);
            if (dropPiece(*leftover, event)) {
                XDestroyWindow(m_display, leftover->window);
                m_leftovers.erase(leftover);
            } else {
                leftover->giveUpAt = std::chrono::steady_clock::now() + kLeftoverPatience;
            }
        }
        const auto now = std::chrono::steady_clock::now();
        std::erase_if(m_leftovers, [&](const Exchange &leftover) {
            const bool stale = leftover.giveUpAt <= now || (m_stopping != nullptr && m_stopping->load());
            if (stale)
                XDestroyWindow(m_display, leftover.window);
            return stale;
        });
        while (XCheckIfEvent(m_display, &event, &Session::isStray, reinterpret_cast<XPointer>(this))) { }
        XFlush(m_display);
    }

    // Takes the event's piece, if any, unread; true once the owner sends nothing more.
    bool dropPiece(Exchange &leftover, const XEvent &event)
    {
        if (event.type == SelectionNotify) {
            if (event.xselection.property == None)
                return true;
        } else if (event.type != PropertyNotify || event.xproperty.atom != m_property
            || event.xproperty.state != PropertyNewValue) {
            return false;
        }
        // Only the property's size is asked for.
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(m_display, leftover.window, m_property, 0, 0, False, AnyPropertyType, &type, &format,
                &items, &after, &data)
            != Success)
            return true;
        if (data != nullptr)
            XFree(data);
        // Taken already.
        if (type == None)
            return false;
        XDeleteProperty(m_display, leftover.window, m_property);
        if (type == m_incr) {
            leftover.pieces = true;
            return false;
        }
        // A whole answer, or the empty piece that ends one in pieces.
        return !leftover.pieces || after == 0;
    }

    static Bool isForLeftover(Display *, XEvent *event, XPointer session)
    {
        const auto &leftovers = reinterpret_cast<Session *>(session)->m_leftovers;
        return std::ranges::find(leftovers, event->xany.window, &Exchange::window) != leftovers.end() ? True : False;
    }
    static Bool isStray(Display *, XEvent *event, XPointer session)
    {
        const auto *self = reinterpret_cast<Session *>(session);
        return event->xany.window != self->m_current && isForLeftover(nullptr, event, session) == False ? True : False;
    }

    Display *m_display;
    Atom m_clipboard = None;
    Atom m_targets = None;
    Atom m_utf8 = None;
    Atom m_textPlainUtf8 = None;
    Atom m_incr = None;
    Atom m_concealedHint = None;
    Atom m_property = None;
    // Of the read in progress.
    Atom m_selection = None;
    std::chrono::milliseconds m_timeout { 0 };
    const std::atomic<bool> *m_stopping = nullptr;
    bool m_unanswered = false;
    // The window of the conversion in progress.
    Window m_current = None;
    // Exchanges given up on whose owners may still send. An owner waits for each piece to be taken before it sends
    // the next, and may answer no one else meanwhile: every piece is taken (and dropped) until the empty last one.
    std::vector<Exchange> m_leftovers;
};

struct X11ClipboardReader::Worker {
    std::unique_ptr<Session> session;
    std::thread thread;
};

std::unique_ptr<X11ClipboardReader> X11ClipboardReader::open()
{
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return nullptr;
    return std::unique_ptr<X11ClipboardReader>(new X11ClipboardReader(std::make_unique<Session>(display)));
}

desktop::DesktopPasteboard::Reader X11ClipboardReader::openingAtFirstRead(std::unique_ptr<X11ClipboardReader> &slot)
{
    return [&slot, tried = false](const PasteboardRequest &request, const Pasteboard::TextRead &done) mutable {
        if (!std::exchange(tried, true))
            slot = open();
        if (!slot)
            return false;
        slot->read(request, done);
        return true;
    };
}

X11ClipboardReader::X11ClipboardReader(std::unique_ptr<Session> session)
{
    const std::lock_guard lock(m_mutex);
    startWorker(std::move(session));
}

X11ClipboardReader::~X11ClipboardReader()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    // No worker is started once stopping is set.
    for (const std::unique_ptr<Worker> &worker : m_workers)
        worker->thread.join();
}

void X11ClipboardReader::startWorker(std::unique_ptr<Session> session)
{
    auto worker = std::make_unique<Worker>();
    worker->session = std::move(session);
    // Idle from the start: a read that follows at once is its job, not a reason for another connection.
    ++m_idle;
    worker->thread = std::thread([this, &session = *worker->session] { run(session); });
    m_workers.push_back(std::move(worker));
}

void X11ClipboardReader::read(const PasteboardRequest &request, Pasteboard::TextRead done)
{
    bool busy = false;
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back({ request, std::move(done) });
        busy = m_jobs.size() > m_idle && m_workers.size() < kConnections;
    }
    m_wake.notify_one();
    // Every worker is reading: this read gets a connection of its own rather than wait for theirs. It is opened
    // outside the lock so that no worker waits for the server meanwhile.
    if (!busy)
        return;
    if (Display *display = XOpenDisplay(nullptr)) {
        auto session = std::make_unique<Session>(display);
        const std::lock_guard lock(m_mutex);
        if (m_workers.size() < kConnections)
            startWorker(std::move(session));
    }
}

void X11ClipboardReader::run(Session &session)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Between reads, the pieces owners still send for transfers left behind are taken as they come.
        while (!m_stopping && m_jobs.empty() && session.hasLeftovers()) {
            lock.unlock();
            session.tendLeftovers(Session::kTendSlice);
            lock.lock();
        }
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_stopping)
            return;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        --m_idle;
        lock.unlock();
        // The waits inside the read hear the destructor's flag.
        PasteboardText result = session.read(job.request, m_stopping);
        QMetaObject::invokeMethod(
            &m_context, [done = std::move(job.done), result = std::move(result)]() mutable { done(std::move(result)); },
            Qt::QueuedConnection);
        lock.lock();
        ++m_idle;
    }
}

} // namespace tobrin::x11

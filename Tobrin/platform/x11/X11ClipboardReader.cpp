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
        // A window of its own per read: a transfer given up earlier can never write into this one.
        const Window window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(m_display, window, PropertyChangeMask);
        const std::optional<Transfer> targets = convertWhole(window, m_targets, 64 * 1024);
        QList<Atom> offered;
        if (targets && targets->type == XA_ATOM) {
            const auto *atoms = reinterpret_cast<const Atom *>(targets->bytes.constData());
            offered = QList<Atom>(atoms, atoms + targets->bytes.size() / qsizetype(sizeof(Atom)));
        }
        if (offered.contains(m_concealedHint)) {
            const std::optional<Transfer> hint = convertWhole(window, m_concealedHint, 64);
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
                const std::optional<Answer> answer = convert(window, target, request.maxBytes,
                    { .expect = [&text](qsizetype bytes) { text.reserve(bytes); },
                        .take = [&](QByteArrayView piece) { text += QString(decoder.decode(piece)); } });
                if (answer) {
                    result.cut = answer->cut;
                    result.text = std::move(text);
                }
            }
        }
        result.unanswered = m_unanswered;
        XDestroyWindow(m_display, window);
        XFlush(m_display);
        return result;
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

    // Waits for the next event of the kind on the window, in short slices so that stopping is heard soon.
    bool waitFor(Window window, int type, XEvent &event, const std::function<bool(const XEvent &)> &wanted)
    {
        const auto deadline = std::chrono::steady_clock::now() + m_timeout;
        for (;;) {
            while (XCheckTypedWindowEvent(m_display, window, type, &event)) {
                if (wanted(event))
                    return true;
            }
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

    // Asks the owner for the target and hands its answer to `reading`, at most `maxBytes` of it; none when the owner
    // refuses or does not answer in time.
    std::optional<Answer> convert(Window window, Atom target, qsizetype maxBytes, const Reading &reading)
    {
        XConvertSelection(m_display, m_selection, target, m_property, window, CurrentTime);
        XFlush(m_display);
        XEvent event;
        if (!waitFor(window, SelectionNotify, event,
                [&](const XEvent &e) { return e.xselection.selection == m_selection && e.xselection.target == target; })
            || event.xselection.property == None)
            return std::nullopt;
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
            }))
            return std::nullopt;
        if (answer.type != m_incr) {
            answer.cut = more;
            if (more)
                XDeleteProperty(m_display, window, m_property);
            return answer;
        }
        // An answer in pieces: each deletion of the property asks for the next one; an empty one ends it.
        if (reading.expect)
            reading.expect(std::clamp<qsizetype>(announced, 0, maxBytes));
        answer.type = None;
        qsizetype received = 0;
        for (;;) {
            if (!waitFor(window, PropertyNotify, event, [&](const XEvent &e) {
                    return e.xproperty.atom == m_property && e.xproperty.state == PropertyNewValue;
                }))
                return std::nullopt;
            Atom type = None;
            qsizetype size = 0;
            if (!readProperty(window, maxBytes - received, type, more, [&](QByteArrayView piece) {
                    size = piece.size();
                    reading.take(piece);
                }))
                return std::nullopt;
            if (size == 0 && !more)
                return answer;
            answer.type = type;
            received += size;
            if (more || received >= maxBytes) {
                // Enough: the rest is never asked for, and this window goes with the read.
                answer.cut = true;
                return answer;
            }
        }
    }

    // The whole of a short answer.
    std::optional<Transfer> convertWhole(Window window, Atom target, qsizetype maxBytes)
    {
        Transfer transfer;
        const std::optional<Answer> answer = convert(window, target, maxBytes,
            { .expect = {}, .take = [&transfer](QByteArrayView piece) { transfer.bytes += piece; } });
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

#pragma once

#include "Tobrin/platform/Pasteboard.h"
#include "Tobrin/platform/desktop/DesktopPasteboard.h"

#include <QObject>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tobrin::x11 {

// Reads the clipboard's or the primary selection's plain text on a thread and an X connection of its own, so that
// an owner that is slow, never answers, or hands over megabytes never holds up the main thread. The request's
// timeout bounds each silence of the owner (before an answer, between two pieces of one), never the whole read: a
// busy owner's copy is read to its end however long that takes, while one silent longer is given up and the read
// marked as unanswered. A text
// longer than asked for is read only as far as that and marked as cut; the rest of a transfer in pieces is taken
// to its end all the same, and dropped, before the read ends, since its owner waits for each piece to be taken and
// may answer no other program meanwhile. A transfer given up on is taken to its end the same way, later, between
// reads. The concealed marker of password managers
// ("x-kde-passwordManagerHint" = "secret") is honoured before any text is read. Reads that overlap each take a
// connection of their own (up to kConnections), so a short read never waits behind a long one.
class X11ClipboardReader {
public:
    static constexpr std::size_t kConnections = 4;

    // Null when no X server answers.
    static std::unique_ptr<X11ClipboardReader> open();
    // The desktop pasteboard's reader through the reader kept in `slot`, which it opens at its first read: a
    // program in the background may never read one. Where none opens, the toolkit reads, then and from there on.
    static desktop::DesktopPasteboard::Reader openingAtFirstRead(std::unique_ptr<X11ClipboardReader> &slot);
    // Gives up the reads in progress within a tenth of a second.
    ~X11ClipboardReader();

    X11ClipboardReader(const X11ClipboardReader &) = delete;
    X11ClipboardReader &operator=(const X11ClipboardReader &) = delete;

    // Reads in the background; `done` runs on the thread that made the reader, unless the reader is gone by then.
    void read(const PasteboardRequest &request, Pasteboard::TextRead done);

private:
    struct Job {
        PasteboardRequest request;
        Pasteboard::TextRead done;
    };
    class Session;
    struct Worker;

    explicit X11ClipboardReader(std::unique_ptr<Session> session);
    // Starts a thread that reads through the session, counted idle; the lock is held.
    void startWorker(std::unique_ptr<Session> session);
    void run(Session &session);

    // Receives the calls that hand results to the thread that made the reader.
    QObject m_context;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::vector<std::unique_ptr<Worker>> m_workers;
    // Workers without a job.
    std::size_t m_idle = 0;
    std::atomic<bool> m_stopping = false;
};

} // namespace tobrin::x11

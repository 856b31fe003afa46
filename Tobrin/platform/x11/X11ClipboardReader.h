#pragma once

#include "Tobrin/platform/Pasteboard.h"

#include <QObject>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace tobrin::x11 {

// Reads the clipboard's plain text on a thread and an X connection of its own, so that an owner that is slow,
// never answers, or hands over megabytes never holds up the main thread. An owner gets `timeout` for each answer;
// a text longer than asked for is read only as far as that and marked as cut. The concealed marker of password
// managers ("x-kde-passwordManagerHint" = "secret") is honoured before any text is read.
class X11ClipboardReader {
public:
    static constexpr std::chrono::milliseconds kTimeout { 1000 };

    // Null when no X server answers.
    static std::unique_ptr<X11ClipboardReader> open(std::chrono::milliseconds timeout = kTimeout);
    // Gives up a read in progress within a tenth of a second.
    ~X11ClipboardReader();

    X11ClipboardReader(const X11ClipboardReader &) = delete;
    X11ClipboardReader &operator=(const X11ClipboardReader &) = delete;

    // Reads in the background; `done` runs on the thread that made the reader, unless the reader is gone by then.
    void read(qsizetype maxBytes, Pasteboard::TextRead done);

private:
    struct Job {
        qsizetype maxBytes;
        Pasteboard::TextRead done;
    };
    class Session;

    X11ClipboardReader(std::unique_ptr<Session> session, std::chrono::milliseconds timeout);
    void run();

    std::unique_ptr<Session> m_session;
    std::chrono::milliseconds m_timeout;
    // Receives the calls that hand results to the thread that made the reader.
    QObject m_context;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::atomic<bool> m_stopping = false;
    std::thread m_thread;
};

} // namespace tobrin::x11

#pragma once

#include "Tobrin/platform/AtomicFile.h"
#include "Tobrin/platform/FileContent.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tobrin {

// Writes files on a thread of its own, one at a time and in the order they were asked for, so that whoever saves
// never waits for the disk. A file asked for again before its write began is written once, with the newest
// bytes, in the place of the first request. Each write's outcome is reported on the thread that made the writer.
class BackgroundWriter {
public:
    // Writes one file as a whole; called on the writer's thread.
    using WriteFunction = std::function<WriteResult(const QString &name, const QByteArray &bytes)>;
    // The outcome of a file's write, and of its copies in copyError.
    using Report = std::function<void(const WriteResult &)>;

    // A request waits `delay` before its write begins, so that a burst of saves of one file costs one write.
    explicit BackgroundWriter(WriteFunction write, std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    // Finishes every write asked for (and reports those whose context still lives) before it returns.
    ~BackgroundWriter();

    BackgroundWriter(const BackgroundWriter &) = delete;
    BackgroundWriter &operator=(const BackgroundWriter &) = delete;

    // Asks for the file to hold the content; once it does, each of the copies is written with the same bytes (the
    // first copy that fails is named in the report's copyError). Content made by a function is made on the writer's
    // thread as its write begins. The report runs on the writer's own thread, by the event loop or by flush(), unless
    // the context was destroyed first; a write that went well is reported only when `reportSuccess` is set, so that
    // a file saved at every key press does not wake that thread again. A request waits `wait` rather than the
    // writer's delay when one is given (none at all for a file that must be written at once); a newer request keeps
    // the first one's time, and the writes asked for after a longer wait do not wait for it.
    void write(const QString &name, FileContent content, const QStringList &copies, const QObject *context,
        Report report, std::optional<std::chrono::milliseconds> wait = std::nullopt, bool reportSuccess = true);

    // Runs the task on the writer's thread, in its place among the writes asked for and without waiting for the
    // writer's delay: work on files that must not wait for the disk on the caller's thread nor wake another.
    void perform(std::function<void()> task);

    // Waits until every write asked for so far has finished, then runs the reports due. Writes still waiting out
    // their delay begin at once.
    void flush();
    // Waits only until the file (or a copy of that name) asked for so far is written, then runs the reports due:
    // a reader of one file never waits on the disk for the others. Its write begins at once.
    void flush(const QString &name);

private:
    struct Job {
        QString name;
        FileContent content;
        QStringList copies;
        QPointer<const QObject> context;
        Report report;
        std::chrono::steady_clock::time_point due;
        bool reportSuccess = true;
        // Set for a task, which is run in the place of a write.
        std::function<void()> task {};
    };
    struct Outcome {
        QPointer<const QObject> context;
        Report report;
        WriteResult result;
    };

    void run();
    // Wakes the writer for a request just queued.
    void wake();
    void deliverReports();
    // Whether a write of the file is asked for or under way; called with the mutex held.
    bool isPending(const QString &name) const;

    WriteFunction m_write;
    std::chrono::milliseconds m_delay;
    // Receives the calls that run the reports, and wake the writer, on the thread that made the writer.
    QObject m_reporter;
    // A wake-up is queued on that thread; only that thread reads or sets it.
    bool m_wakeQueued = false;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    std::vector<Outcome> m_outcomes;
    // The file and copies of the write under way; empty while none is.
    QStringList m_writingFiles;
    bool m_busyWithTask = false;
    bool m_hurry = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace tobrin

#pragma once

#include "Tobrin/platform/CoalescedTurn.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace tobrin {

class Clock;
class DataFolder;
class Scheduler;

// The plain-text diagnosis log "runtime.log" in the data folder: one time-stamped line per message, only ever
// appended to, written in call order on the data folder's writer thread. Failures are silent: the line is lost and
// the next one tries again. A file that exists but cannot be opened is left as it is. The lines of one turn of the
// loop are appended together on the next, so that a key press and what follows it cost one append, on the thread
// that writes its counts; nothing waits on a timer. What is gathered is written when the log goes. Main thread only.
class RuntimeLog {
public:
    static inline const QString fileName = QStringLiteral("runtime.log");

    // Creates the data folder when missing (a failure is ignored).
    RuntimeLog(const Clock &clock, Scheduler &scheduler, DataFolder &folder);
    // Appends what is gathered, on this thread, after anything the log queue is still appending.
    ~RuntimeLog();

    RuntimeLog(const RuntimeLog &) = delete;
    RuntimeLog &operator=(const RuntimeLog &) = delete;

    // Stamps the message with the current time (UTC, whole seconds) and queues "[time] message\n" on the loop's
    // next turn, with the other lines of this one; returns at once.
    void write(const QString &message);
    // As write(), stamped now and in its place among the lines, but the message is made later, off the key path:
    // on the loop's next turn, before a later line is written, or when the log goes.
    void writeLater(std::function<QString()> message);

    // Called with each message, without its time stamp, on the calling thread as it is logged.
    void setObserver(std::function<void(const QString &message)> observer) { m_observer = std::move(observer); }

private:
    // What the main thread and the log queue share; a queued append may outlive the log.
    struct Pending {
        explicit Pending(DataFolder &into)
            : folder(into)
        {
        }
        // Appends what is gathered; held while appending, so that batches reach the file in order.
        void appendGathered();

        DataFolder &folder;
        std::mutex fileMutex;
        std::mutex linesMutex;
        QByteArray lines;
    };

    // Stamps the message with the time given and gathers it.
    void gather(const QDateTime &at, const QString &message);
    // Makes the messages left for later, in their order.
    void makeWaiting();
    void queueGathered();

    const Clock &m_clock;
    std::shared_ptr<Pending> m_pending;
    std::function<void(const QString &)> m_observer;

    struct Waiting {
        QDateTime at;
        std::function<QString()> message;
    };
    std::vector<Waiting> m_waiting;
    // Makes the waiting lines and queues what the turn gathered.
    CoalescedTurn m_endOfTurn;
};

} // namespace tobrin

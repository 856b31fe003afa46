#pragma once

#include "Tobrin/platform/CoalescedTurn.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace tobrin {

class Clock;
class DataFolder;
class Scheduler;

// The plain-text diagnosis log "runtime.log" in the data folder: one time-stamped line per message, only ever
// appended to, written in call order on the serial log queue. Failures are silent: the line is lost and the
// next one tries again. A file that exists but cannot be opened is left as it is. Lines may be gathered for a
// moment and appended together, so that a key press does not open the file each time; what is gathered is written
// when the log goes. Main thread only.
class RuntimeLog {
public:
    static inline const QString fileName = QStringLiteral("runtime.log");

    // Creates the data folder when missing (a failure is ignored). Lines are gathered for `gatherSeconds` before
    // they are queued; 0 queues each line as it comes.
    RuntimeLog(const Clock &clock, Scheduler &scheduler, DataFolder &folder, double gatherSeconds = 0);
    // Appends what is gathered, on this thread, after anything the log queue is still appending.
    ~RuntimeLog();

    RuntimeLog(const RuntimeLog &) = delete;
    RuntimeLog &operator=(const RuntimeLog &) = delete;

    // Stamps the message with the current time (UTC, whole seconds) and queues "[time] message\n"; returns at once.
    void write(const QString &message);
    // As write(), stamped now and in its place among the lines, but the message is made later, off the key path:
    // on the loop's next turn (when lines are gathered, as they are appended), before a later line is written, or
    // when the log goes.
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
    // Queues what is gathered now, or once the gathering time has passed.
    void queueSoon();
    void queueGathered();

    const Clock &m_clock;
    Scheduler &m_scheduler;
    double m_gatherSeconds;
    std::shared_ptr<Pending> m_pending;
    // The timer that queues what is gathered; 0 when none is waiting.
    std::uint64_t m_gatherTimer = 0;
    std::function<void(const QString &)> m_observer;

    struct Waiting {
        QDateTime at;
        std::function<QString()> message;
    };
    std::vector<Waiting> m_waiting;
    CoalescedTurn m_makeTurn;
};

} // namespace tobrin

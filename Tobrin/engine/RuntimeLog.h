#pragma once

#include <QString>

#include <functional>

namespace tobrin {

class Clock;
class DataFolder;
class Scheduler;

// The plain-text diagnosis log "runtime.log" in the data folder: one time-stamped line per message, only ever
// appended to, written in call order on the serial log queue. Failures are silent: the line is lost and the
// next one tries again. A file that exists but cannot be opened is left as it is.
class RuntimeLog {
public:
    static inline const QString fileName = QStringLiteral("runtime.log");

    // Creates the data folder when missing (a failure is ignored).
    RuntimeLog(const Clock &clock, Scheduler &scheduler, DataFolder &folder);

    // Stamps the message with the current time (UTC, whole seconds) and queues "[time] message\n"; returns at once.
    void write(const QString &message);

    // Called with each message, without its time stamp, on the calling thread as it is logged.
    void setObserver(std::function<void(const QString &message)> observer) { m_observer = std::move(observer); }

private:
    const Clock &m_clock;
    Scheduler &m_scheduler;
    DataFolder &m_folder;
    std::function<void(const QString &)> m_observer;
};

} // namespace tobrin

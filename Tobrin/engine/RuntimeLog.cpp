#include "Tobrin/engine/RuntimeLog.h"

#include "Tobrin/platform/Clock.h"
#include "Tobrin/platform/DataFolder.h"
#include "Tobrin/platform/Scheduler.h"

namespace tobrin {

RuntimeLog::RuntimeLog(const Clock &clock, Scheduler &scheduler, DataFolder &folder)
    : m_clock(clock)
    , m_scheduler(scheduler)
    , m_folder(folder)
{
    m_folder.ensureExists();
}

void RuntimeLog::write(const QString &message)
{
    // The time is taken now, on the caller's thread, so each line carries the moment of its call.
    const QString stamp = m_clock.wallTime().toUTC().toString(Qt::ISODate);
    QByteArray line = (u'[' + stamp + QStringLiteral("] ") + message + u'\n').toUtf8();
    if (m_observer)
        m_observer(message);
    m_scheduler.logQueue([&folder = m_folder, line = std::move(line)] {
        // Appending never replaces the file: when it exists but cannot be opened the line is dropped.
        folder.append(RuntimeLog::fileName, line);
    });
}

} // namespace tobrin

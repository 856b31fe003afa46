#include "Tobrin/engine/RuntimeLog.h"

#include "Tobrin/platform/Clock.h"
#include "Tobrin/platform/DataFolder.h"
#include "Tobrin/platform/Scheduler.h"

#include <chrono>
#include <utility>

namespace tobrin {

namespace {

// "2026-01-01T09:00:00Z": the time in UTC, whole seconds. Written by hand, as the general date formatter takes
// longer than the rest of a key press.
QString isoStamp(const QDateTime &time)
{
    using namespace std::chrono;
    const sys_seconds at { seconds { time.toSecsSinceEpoch() } };
    const sys_days day = floor<days>(at);
    const year_month_day date { day };
    const hh_mm_ss clock { at - day };
    const int year = static_cast<int>(date.year());
    if (year < 0 || year > 9999)
        return time.toUTC().toString(Qt::ISODate);
    char16_t text[20];
    const auto put = [&text](int position, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[position + i] = static_cast<char16_t>(u'0' + value % 10);
    };
    put(0, year, 4);
    text[4] = u'-';
    put(5, static_cast<int>(static_cast<unsigned>(date.month())), 2);
    text[7] = u'-';
    put(8, static_cast<int>(static_cast<unsigned>(date.day())), 2);
    text[10] = u'T';
    put(11, static_cast<int>(clock.hours().count()), 2);
    text[13] = u':';
    put(14, static_cast<int>(clock.minutes().count()), 2);
    text[16] = u':';
    put(17, static_cast<int>(clock.seconds().count()), 2);
    text[19] = u'Z';
    return QString::fromUtf16(text, 20);
}

} // namespace

RuntimeLog::RuntimeLog(const Clock &clock, Scheduler &scheduler, DataFolder &folder)
    : m_clock(clock)
    , m_pending(std::make_shared<Pending>(folder))
    , m_endOfTurn(scheduler, [this] {
        makeWaiting();
        queueGathered();
    })
{
    folder.ensureExists();
}

RuntimeLog::~RuntimeLog()
{
    makeWaiting();
    m_pending->appendGathered();
}

void RuntimeLog::write(const QString &message)
{
    // The time is taken now, on the caller's thread, so each line carries the moment of its call.
    const QDateTime at = m_clock.wallTime();
    makeWaiting();
    gather(at, message);
    m_endOfTurn.request();
}

void RuntimeLog::writeLater(std::function<QString()> message)
{
    m_waiting.push_back({ m_clock.wallTime(), std::move(message) });
    m_endOfTurn.request();
}

void RuntimeLog::makeWaiting()
{
    for (const Waiting &waiting : std::exchange(m_waiting, {}))
        gather(waiting.at, waiting.message());
}

void RuntimeLog::gather(const QDateTime &at, const QString &message)
{
    const QByteArray line = (u'[' + isoStamp(at) + QStringLiteral("] ") + message + u'\n').toUtf8();
    if (m_observer)
        m_observer(message);
    const std::lock_guard lock(m_pending->linesMutex);
    m_pending->lines += line;
}

void RuntimeLog::queueGathered()
{
    m_pending->folder.runInBackground([pending = m_pending] { pending->appendGathered(); });
}

void RuntimeLog::Pending::appendGathered()
{
    const std::lock_guard fileLock(fileMutex);
    QByteArray gathered;
    {
        const std::lock_guard lock(linesMutex);
        gathered.swap(lines);
    }
    // Appending never replaces the file: when it exists but cannot be opened the lines are dropped.
    if (!gathered.isEmpty())
        folder.append(RuntimeLog::fileName, gathered);
}

} // namespace tobrin

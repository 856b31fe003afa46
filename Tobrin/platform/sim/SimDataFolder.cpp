/*
 * Keeps the data folder in a temporary directory and lets a test delay, fail and count its writes.
 * Unless m_inBackground is set, background work is done on the calling thread before the call
 * returns; otherwise the base class takes it. The counters and failing names are guarded by
 * m_countsMutex.
 */
#include "Tobrin/platform/sim/SimDataFolder.h"

#include "Tobrin/platform/Scheduler.h"

#include <QPointer>

#include <thread>

namespace tobrin::sim {

SimDataFolder::SimDataFolder(Scheduler &scheduler)
    : SimDataFolder(scheduler, new QTemporaryDir)
{
}

// The base class needs the path before any member exists, so the directory is created first and
// passed in.
SimDataFolder::SimDataFolder(Scheduler &scheduler, QTemporaryDir *dir)
    : DataFolder(dir->path() + QStringLiteral("/Tobrin"))
    , m_dir(dir)
    , m_scheduler(scheduler)
{
}

// Called here because the members and overrides that writeAtomically uses are gone once the base
// destructor runs.
SimDataFolder::~SimDataFolder() { flushWrites(); }

WriteResult SimDataFolder::writeAtomically(const QString &name, const QByteArray &bytes)
{
    {
        const std::lock_guard lock(m_countsMutex);
        // Counted before the delay, while m_finished is counted at the end, so a slow write shows
        // as begun 1, finished 0. The lock is released in between so that tests can read the
        // counters meanwhile.
        ++m_begun[name];
    }
    if (const std::chrono::milliseconds delay = m_writeDelay; delay.count() > 0)
        std::this_thread::sleep_for(delay);
    bool fails = m_writesFail;
    {
        const std::lock_guard lock(m_countsMutex);
        // Checked after the delay, so a name marked as failing during the sleep still fails this
        // write.
        fails = fails || m_failingNames.contains(name);
    }
    const WriteResult written
        = fails ? WriteResult { QStringLiteral("No space left on device") } : DataFolder::writeAtomically(name, bytes);
    const std::lock_guard lock(m_countsMutex);
    ++m_finished[name];
    return written;
}

void SimDataFolder::setWriteFails(const QString &name, bool fail)
{
    const std::lock_guard lock(m_countsMutex);
    if (fail)
        m_failingNames.insert(name);
    else
        m_failingNames.remove(name);
}

int SimDataFolder::writesBegun(const QString &name) const
{
    const std::lock_guard lock(m_countsMutex);
    return m_begun.value(name);
}

int SimDataFolder::writesFinished(const QString &name) const
{
    const std::lock_guard lock(m_countsMutex);
    return m_finished.value(name);
}

int SimDataFolder::appends(const QString &name) const
{
    const std::lock_guard lock(m_countsMutex);
    return m_appends.value(name);
}

bool SimDataFolder::append(const QString &name, const QByteArray &bytes)
{
    {
        const std::lock_guard lock(m_countsMutex);
        // Failed appends count too. Names given to setWriteFails do not affect appends; only
        // m_writesFail does.
        ++m_appends[name];
    }
    return !m_writesFail && DataFolder::append(name, bytes);
}

void SimDataFolder::writeInBackground(const QString &name, FileContent content, const QObject *context,
    BackgroundWriter::Report report, const QStringList &copies, std::optional<std::chrono::milliseconds> wait,
    bool reportSuccess)
{
    if (m_inBackground) {
        return DataFolder::writeInBackground(
            name, std::move(content), context, std::move(report), copies, wait, reportSuccess);
    }
    const QByteArray bytes = content.bytes();
    WriteResult written = writeAtomically(name, bytes);
    noteWritten(name, bytes, written);
    // Copies are written only once the main file is. All are tried, but only the first failure is
    // kept in copyError.
    if (written) {
        for (const QString &copy : copies) {
            const WriteResult copied = writeAtomically(copy, bytes);
            noteWritten(copy, bytes, copied);
            if (!copied && written.copyError.isEmpty())
                written.copyError = copy + QStringLiteral(": ") + copied.error;
        }
    }
    // Without a context there is no report, even when a callback was given.
    if (context && report)
        report(written);
}

void SimDataFolder::runInBackground(std::function<void()> task)
{
    if (m_inBackground)
        return DataFolder::runInBackground(std::move(task));
    task();
}

void SimDataFolder::retryAfter(std::chrono::milliseconds delay, const QObject *context, std::function<void()> task)
{
    // The scheduler takes seconds: 250 ms become 0.25.
    m_scheduler.after(static_cast<double>(delay.count()) / 1000.0,
        [context = QPointer<const QObject>(context), task = std::move(task)] {
            // The QPointer turns null when the context is destroyed, which drops the task. A
            // context that was null from the start drops it too.
            if (context)
                task();
        });
}

} // namespace tobrin::sim

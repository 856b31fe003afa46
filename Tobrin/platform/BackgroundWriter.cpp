#include "Tobrin/platform/BackgroundWriter.h"

#include <QThread>

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

BackgroundWriter::BackgroundWriter(WriteFunction write, std::chrono::milliseconds delay)
    : m_write(std::move(write))
    , m_delay(delay)
    , m_thread([this] { run(); })
{
}

BackgroundWriter::~BackgroundWriter()
{
    flush();
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void BackgroundWriter::write(const QString &name, FileContent content, const QStringList &copies,
    const QObject *context, Report report, std::optional<std::chrono::milliseconds> wait, bool reportSuccess)
{
    {
        const std::lock_guard lock(m_mutex);
        const auto waiting
            = std::find_if(m_jobs.begin(), m_jobs.end(), [&](const Job &job) { return !job.task && job.name == name; });
        if (waiting != m_jobs.end()) {
            // The older bytes are never written, so only the newest request hears how it went.
            waiting->content = std::move(content);
            waiting->copies = copies;
            waiting->context = context;
            waiting->report = std::move(report);
            waiting->reportSuccess = reportSuccess;
            return;
        }
        m_jobs.push_back({ name, std::move(content), copies, context, std::move(report),
            std::chrono::steady_clock::now() + wait.value_or(m_delay), reportSuccess });
    }
    wake();
}

void BackgroundWriter::perform(std::function<void()> task)
{
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back({ QString(), FileContent(QByteArray()), {}, {}, {}, std::chrono::steady_clock::now(), false,
            std::move(task) });
    }
    wake();
}

void BackgroundWriter::wake()
{
    // On the thread that made the writer, while its loop runs, the writer is woken once after what this turn and
    // those already queued ask for: a key press's count and its log line, asked for on the next turn, cost the
    // writer one wake-up. Elsewhere, or with no loop to run the call, it is woken at once.
    QThread *const owner = m_reporter.thread();
    if (QThread::currentThread() != owner || owner->loopLevel() == 0) {
        m_wake.notify_all();
        return;
    }
    if (std::exchange(m_wakeQueued, true))
        return;
    QMetaObject::invokeMethod(
        &m_reporter,
        [this] {
            m_wakeQueued = false;
            m_wake.notify_all();
        },
        Qt::QueuedConnection);
}

void BackgroundWriter::flush()
{
    {
        std::unique_lock lock(m_mutex);
        m_hurry = true;
        m_wake.notify_all();
        m_idle.wait(lock, [this] { return m_jobs.empty() && m_writingFiles.isEmpty() && !m_busyWithTask; });
        m_hurry = false;
    }
    deliverReports();
}

void BackgroundWriter::flush(const QString &name)
{
    {
        std::unique_lock lock(m_mutex);
        const auto now = std::chrono::steady_clock::now();
        for (Job &job : m_jobs) {
            if (job.name == name || job.copies.contains(name))
                job.due = std::min(job.due, now);
        }
        m_wake.notify_all();
        m_idle.wait(lock, [this, &name] { return !isPending(name); });
    }
    deliverReports();
}

bool BackgroundWriter::isPending(const QString &name) const
{
    return m_writingFiles.contains(name) || std::any_of(m_jobs.begin(), m_jobs.end(), [&name](const Job &job) {
        return job.name == name || job.copies.contains(name);
    });
}

void BackgroundWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_jobs.empty()) {
            if (m_stopping)
                return;
            m_wake.wait(lock);
            continue;
        }
        // The first job due in the order asked; one that gathers longer lets the later ones pass.
        auto next = m_jobs.begin();
        if (!m_hurry && !m_stopping) {
            const auto now = std::chrono::steady_clock::now();
            next = std::find_if(m_jobs.begin(), m_jobs.end(), [now](const Job &job) { return job.due <= now; });
            if (next == m_jobs.end()) {
                const auto soonest = std::min_element(
                    m_jobs.begin(), m_jobs.end(), [](const Job &a, const Job &b) { return a.due < b.due; });
                m_wake.wait_until(lock, soonest->due);
                continue;
            }
        }
        Job job = std::move(*next);
        m_jobs.erase(next);
        if (job.task) {
            m_busyWithTask = true;
            lock.unlock();
            job.task();
            lock.lock();
            m_busyWithTask = false;
            m_idle.notify_all();
            continue;
        }
        m_writingFiles = job.copies;
        m_writingFiles.append(job.name);
        lock.unlock();

        const QByteArray bytes = job.content.bytes();
        WriteResult result = m_write(job.name, bytes);
        if (result) {
            for (const QString &copy : std::as_const(job.copies)) {
                // The first failure of a copy is the one told.
                if (const WriteResult copied = m_write(copy, bytes); !copied && result.copyError.isEmpty())
                    result.copyError = copy + u": "_s + copied.error;
            }
        }

        lock.lock();
        m_writingFiles.clear();
        if (!result || !result.copyError.isEmpty() || job.reportSuccess) {
            const bool firstOutcome = m_outcomes.empty();
            m_outcomes.push_back({ std::move(job.context), std::move(job.report), result });
            if (firstOutcome)
                QMetaObject::invokeMethod(
                    &m_reporter, [this] { deliverReports(); }, Qt::QueuedConnection);
        }
        // Readers of one file wait for its write alone, so every finished write is told.
        m_idle.notify_all();
    }
}

void BackgroundWriter::deliverReports()
{
    std::vector<Outcome> outcomes;
    {
        const std::lock_guard lock(m_mutex);
        outcomes.swap(m_outcomes);
    }
    for (const Outcome &outcome : outcomes) {
        if (outcome.context && outcome.report)
            outcome.report(outcome.result);
    }
}

} // namespace tobrin

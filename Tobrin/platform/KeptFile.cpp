#include "Tobrin/platform/KeptFile.h"

#include "Tobrin/platform/DataFolder.h"

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

KeptFile::KeptFile(DataFolder &folder, QString name, QString description, Notice notice,
    std::chrono::milliseconds retryInterval, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_name(std::move(name))
    , m_description(std::move(description))
    , m_notice(std::move(notice))
    , m_retryInterval(retryInterval)
{
}

KeptFile::~KeptFile()
{
    m_folder.flushWrites();
    // The reports of the writes just finished have run: a last failure gets one more try, on this thread, told to
    // no one as the owner is going.
    if (!m_failing || !m_content || !keepEarlier(false))
        return;
    const QByteArray bytes = m_content->bytes();
    if (!m_folder.writeAtomically(m_name, bytes))
        return;
    for (const QString &copy : std::as_const(m_copies))
        (void)m_folder.writeAtomically(copy, bytes);
}

void KeptFile::save(FileContent content, std::optional<std::chrono::milliseconds> wait)
{
    m_content = std::move(content);
    m_wait = wait;
    ++m_generation;
    write(true);
}

void KeptFile::keepBeforeReplacing(QByteArray bytes, KeptReport report, const QString &readFrom)
{
    m_earlier = EarlierContent { readFrom.isEmpty() ? m_name : readFrom, std::move(bytes), std::move(report) };
}

bool KeptFile::keepEarlierContent() { return keepEarlier(true); }

bool KeptFile::keepEarlier(bool tell)
{
    if (!m_earlier)
        return true;
    const DataFolder::DatedCopy kept = m_folder.writeDatedCopy(m_earlier->name, m_earlier->bytes);
    if (!kept.written) {
        // Said once; the retries try again quietly.
        if (tell && !std::exchange(m_earlier->failing, true) && m_earlier->report)
            m_earlier->report(kept.name, kept.written);
        return false;
    }
    const KeptReport report = std::move(m_earlier->report);
    m_earlier.reset();
    if (tell && report)
        report(kept.name, kept.written);
    return true;
}

void KeptFile::write(bool asked)
{
    if (!m_content)
        return;
    // Nothing replaces a file not read whole before it is kept; its owner said why it could not be.
    if (!keepEarlier(true)) {
        setFailing(true);
        retryLater();
        return;
    }
    m_folder.writeInBackground(
        m_name, *m_content, this,
        [this, generation = m_generation, asked](const WriteResult &result) { written(result, generation, asked); },
        m_copies, asked ? m_wait : std::nullopt, m_failing);
}

void KeptFile::written(const WriteResult &result, std::uint64_t generation, bool asked)
{
    // Only the newest content's outcome counts: an older one was replaced on the way.
    if (generation != m_generation)
        return;
    if (asked && m_saveReport)
        m_saveReport(result);
    if (result && result.copyError.isEmpty()) {
        const bool wasFailing = m_failing;
        setFailing(false);
        if (wasFailing && m_notice)
            m_notice(u"Saved %1 again"_s.arg(m_description));
        return;
    }
    if (!m_failing && m_notice && result.heldBack) {
        // The error says why and for how long.
        m_notice(u"Could not save %1: %2"_s.arg(m_description, result.error));
    } else if (!m_failing && m_notice) {
        m_notice(result ? u"Could not save a copy of %1 (%2); the copy keeps its earlier content until it can be "
                          u"written"_s.arg(m_description, result.copyError)
                        : u"Could not save %1 (%2); the file keeps its earlier content until it can be written"_s.arg(
                            m_description, result.error));
    }
    setFailing(true);
    retryLater();
}

void KeptFile::setFailing(bool failing)
{
    if (std::exchange(m_failing, failing) != failing)
        Q_EMIT failingChanged();
}

void KeptFile::retryLater()
{
    // One try waits at a time; saves meanwhile write on their own.
    if (std::exchange(m_retryDue, true))
        return;
    m_folder.retryAfter(m_retryInterval, this, [this] {
        m_retryDue = false;
        if (m_failing)
            write(false);
    });
}

} // namespace tobrin

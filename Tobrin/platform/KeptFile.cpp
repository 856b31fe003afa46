#include "Tobrin/platform/KeptFile.h"

#include "Tobrin/platform/DataFolder.h"

#include <algorithm>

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
    // no one as the owner is going. A file that waits to be read is left as it is.
    if (!m_failing || !m_content || m_waiting || !keepEarlier(false))
        return;
    const QByteArray bytes = m_content->bytes();
    if (!m_folder.writeAtomically(m_name, bytes))
        return;
    for (const QString &copy : std::as_const(m_copies))
        (void)m_folder.writeAtomically(copy, bytes);
}

RegularFile::Read KeptFile::read(qint64 limit, const QString &from)
{
    m_limit = limit;
    const QString source = from.isEmpty() ? m_name : from;
    RegularFile::Read file = m_folder.read(source, limit);
    // The owner says why, in its own words.
    if (file.isRefused()) {
        m_source = source;
        waitToBeRead(std::nullopt);
    }
    return file;
}

QString KeptFile::unreadableText(const QString &name)
{
    // The name only: a whole path would fill the status line before it says what happens.
    return u"%1 could not be read; changes wait until it can be"_s.arg(name);
}

NoticeText KeptFile::unreadableNotice(const QString &why, const QString &fate, const QString &name) const
{
    const QString &file = name.isEmpty() ? m_name : name;
    return { unreadableText(file), u"%1 could not be read (%2); %3"_s.arg(m_folder.filePath(file), why, fate) };
}

void KeptFile::lookAtCopies()
{
    for (const QString &copy : std::as_const(m_copies)) {
        const std::optional<QString> why = m_folder.refusal(copy, m_limit);
        if (why && !std::exchange(m_toldCopies[copy], true) && m_notice)
            m_notice(unreadableNotice(*why, u"it is left as it is and written once it can be read"_s, copy));
    }
}

void KeptFile::save(FileContent content, std::optional<std::chrono::milliseconds> wait)
{
    m_content = std::move(content);
    m_wait = wait;
    ++m_generation;
    // Kept in memory: what the file holds is read first.
    if (m_waiting) {
        setFailing(true);
        return;
    }
    write(true);
}

void KeptFile::waitToBeRead(const std::optional<NoticeText> &why)
{
    if (!std::exchange(m_waiting, true)) {
        if (m_source.isEmpty())
            m_source = m_name;
        // What it held when it could still be read: none for one refused when read.
        m_base = m_folder.lastKnown(m_source);
        if (why && m_notice)
            m_notice(*why);
    }
    lookLater();
}

void KeptFile::lookLater()
{
    if (std::exchange(m_lookDue, true))
        return;
    m_folder.retryAfter(m_retryInterval, this, [this] {
        m_lookDue = false;
        if (!m_waiting)
            return;
        // One look, no read, while it stays refused.
        if (m_folder.refusal(m_source, m_limit) || !rejoin())
            lookLater();
    });
}

void KeptFile::lookAgain()
{
    if (m_waiting && !m_folder.refusal(m_source, m_limit))
        (void)rejoin();
}

bool KeptFile::rejoin()
{
    // What the file was known to hold before this read: what changed since then is the owner's.
    const QByteArray base = m_base.value_or(m_startingPoint);
    RegularFile::Read now = m_folder.read(m_source, m_limit);
    if (now.isRefused())
        return false;
    m_waiting = false;
    m_source = m_name;
    m_rejoined = true;
    if (m_rejoin)
        m_rejoin(now.isRead() ? std::optional<QByteArray>(std::move(now.bytes)) : std::nullopt, base);
    else if (m_content)
        write(true);
    if (!m_content) {
        // Nothing was saved meanwhile, nor by the owner now.
        m_rejoined = false;
        setFailing(false);
    }
    return true;
}

void KeptFile::releaseCopies()
{
    for (const QString &copy : std::as_const(m_copies)) {
        if (m_folder.isRefused(copy) && !m_folder.refusal(copy, m_limit)) {
            (void)m_folder.read(copy, m_limit);
            m_toldCopies.remove(copy);
        }
    }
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
    if (!m_content || m_waiting)
        return;
    releaseCopies();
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
        if (std::exchange(m_rejoined, false) && m_notice)
            m_notice(u"%1 can be read again; the changes made meanwhile are saved in it"_s.arg(m_name));
        else if (wasFailing && m_notice)
            m_notice(u"Saved %1 again"_s.arg(m_description));
        return;
    }
    if (result.heldBack) {
        // Found unreadable by this write (or found so again before it was read): nothing was being saved over it.
        // The error names its whole path, for the log.
        setFailing(true);
        waitToBeRead(NoticeText(unreadableText(m_name), result.error));
        return;
    }
    const auto refusedCopy = std::find_if(
        m_copies.cbegin(), m_copies.cend(), [this](const QString &copy) { return m_folder.isRefused(copy); });
    if (result && refusedCopy != m_copies.cend()) {
        // A copy that cannot be read is left as it is, and said once, as the file's own refusal is.
        if (!std::exchange(m_toldCopies[*refusedCopy], true) && m_notice)
            m_notice(NoticeText(unreadableText(*refusedCopy), result.copyError.section(u": "_s, 1)));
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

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
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(retryInterval);
    connect(&m_retry, &QTimer::timeout, this, &KeptFile::write);
}

KeptFile::~KeptFile()
{
    m_folder.flushWrites();
    // The reports of the writes just finished have run: a last failure gets one more try, on this thread.
    if (m_failing && m_content)
        (void)m_folder.writeAtomically(m_name, m_content->bytes());
}

void KeptFile::save(FileContent content)
{
    m_content = std::move(content);
    ++m_generation;
    m_retry.stop();
    write();
}

void KeptFile::write()
{
    if (!m_content)
        return;
    m_folder.writeInBackground(m_name, *m_content, this,
        [this, generation = m_generation](const WriteResult &result) { written(result.error, generation); });
}

void KeptFile::written(const QString &error, std::uint64_t generation)
{
    // Only the newest content's outcome counts: an older one was replaced on the way.
    if (generation != m_generation)
        return;
    if (error.isEmpty()) {
        if (std::exchange(m_failing, false) && m_notice)
            m_notice(u"Saved %1 again"_s.arg(m_description));
        return;
    }
    if (!std::exchange(m_failing, true) && m_notice)
        m_notice(u"Could not save %1 (%2); the file keeps its earlier content until it can be written"_s.arg(
            m_description, error));
    m_retry.start();
}

} // namespace tobrin

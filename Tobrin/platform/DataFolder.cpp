#include "Tobrin/platform/DataFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

constexpr QFileDevice::Permissions kUserOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

DataFolder::DataFolder(QString path)
    : m_path(std::move(path))
{
}

DataFolder::~DataFolder() = default;

QString DataFolder::filePath(const QString &name) const { return m_path + u'/' + name; }

bool DataFolder::ensureExists() { return QDir().mkpath(m_path); }

bool DataFolder::exists(const QString &name) const
{
    flushWrites(name);
    return QFile::exists(filePath(name));
}

RegularFile::Read DataFolder::read(const QString &name, qint64 limit) const
{
    flushWrites(name);
    RegularFile::Read file = RegularFile::load(filePath(name), limit);
    const std::lock_guard lock(m_filesMutex);
    if (file.isRefused())
        m_refused.insert(name, limit);
    else
        m_refused.remove(name);
    return file;
}

std::optional<QByteArray> DataFolder::bytesOf(const QString &name) const
{
    flushWrites(name);
    return RegularFile::read(filePath(name), kMaxLookBytes);
}

std::optional<QString> DataFolder::replaceRefusal(const QString &name)
{
    qint64 limit = std::numeric_limits<qint64>::max();
    {
        const std::lock_guard lock(m_filesMutex);
        limit = m_refused.value(name, limit);
    }
    // A file that is no longer as it was refused may be written again.
    std::optional<QString> why = RegularFile::refusal(filePath(name), limit);
    if (!why && limit != std::numeric_limits<qint64>::max()) {
        const std::lock_guard lock(m_filesMutex);
        m_refused.remove(name);
    }
    return why;
}

WriteResult DataFolder::writeAtomically(const QString &name, const QByteArray &bytes)
{
    std::shared_ptr<InPlaceFile> inPlace;
    bool refused = false;
    {
        const std::lock_guard lock(m_filesMutex);
        inPlace = m_inPlace.value(name);
        refused = m_refused.contains(name);
    }
    // A file refused when it was read is never written over in place either.
    if (inPlace && !refused) {
        if (std::optional<WriteResult> written = inPlace->write(bytes))
            return *written;
    }
    if (!ensureExists())
        return { u"the folder %1 cannot be created"_s.arg(m_path) };
    // What could not be read is left as it is: a FIFO or device is never written through, nor a file the user may
    // still want replaced by one it cannot show.
    if (const std::optional<QString> why = replaceRefusal(name))
        return { u"%1: %2; it is left as it is"_s.arg(filePath(name), *why) };
    return writeFileAtomically(
        filePath(name), bytes, kUserOnly, inPlace ? DiskFlush::byOwner : DiskFlush::beforeRename);
}

void DataFolder::setWrittenAtEveryPress(const QString &name)
{
    const std::lock_guard lock(m_filesMutex);
    if (!m_inPlace.contains(name))
        m_inPlace.insert(name, std::make_shared<InPlaceFile>(filePath(name)));
}

void DataFolder::syncToDisk(const QString &name) const
{
    flushWrites(name);
    std::shared_ptr<InPlaceFile> inPlace;
    {
        const std::lock_guard lock(m_filesMutex);
        inPlace = m_inPlace.value(name);
    }
    if (inPlace)
        inPlace->sync();
    else
        syncFileToDisk(filePath(name));
}

void DataFolder::writeInBackground(const QString &name, FileContent content, const QObject *context,
    BackgroundWriter::Report report, const QStringList &copies, std::optional<std::chrono::milliseconds> wait,
    bool reportSuccess)
{
    writer().write(name, std::move(content), copies, context, std::move(report), wait, reportSuccess);
}

void DataFolder::runInBackground(std::function<void()> task) { writer().perform(std::move(task)); }

BackgroundWriter &DataFolder::writer()
{
    if (!m_writer) {
        m_writer = std::make_unique<BackgroundWriter>(
            [this](const QString &file, const QByteArray &bytes) { return writeAtomically(file, bytes); },
            kBackgroundWriteDelay);
    }
    return *m_writer;
}

void DataFolder::flushWrites() const
{
    if (m_writer)
        m_writer->flush();
}

void DataFolder::flushWrites(const QString &name) const
{
    if (m_writer)
        m_writer->flush(name);
}

void DataFolder::removeInterruptedWrites(const QString &name)
{
    // A file in a subfolder is not in the whole folder's sweep.
    if (!m_swept || name.contains(u'/'))
        tobrin::removeInterruptedWrites(filePath(name));
}

void DataFolder::removeInterruptedWrites()
{
    removeInterruptedWritesIn(m_path);
    m_swept = true;
}

DataFolder::DatedCopy DataFolder::writeDatedCopy(const QString &name, const QByteArray &bytes)
{
    const qsizetype slash = name.lastIndexOf(u'/');
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot > slash + 1 ? name.left(dot) : name;
    const QString suffix = dot > slash + 1 ? name.mid(dot) : QString();
    const QString dated = stem + u'.' + QDateTime::currentDateTime().toString(u"yyyy-MM-dd-HHmmss"_s);
    QString copyName = dated + suffix;
    for (int n = 2; exists(copyName); ++n)
        copyName = dated + u'-' + QString::number(n) + suffix;
    return { copyName, writeAtomically(copyName, bytes) };
}

void DataFolder::retryAfter(std::chrono::milliseconds delay, const QObject *context, std::function<void()> task)
{
    QTimer::singleShot(static_cast<int>(delay.count()), context, std::move(task));
}

bool DataFolder::append(const QString &name, const QByteArray &bytes)
{
    // The log appends after every bound press: the file stays open while it is in its place, so a press costs a
    // look at the name and one write, and the folder is made only when missing.
    const QByteArray path = QFile::encodeName(filePath(name));
    const std::lock_guard lock(m_appends.mutex);
    int fd = m_appends.descriptors.value(name, -1);
    struct stat named { };
    struct stat opened { };
    const bool inPlace = fd >= 0 && ::stat(path.constData(), &named) == 0 && ::fstat(fd, &opened) == 0
        && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
    if (!inPlace) {
        // Removed or replaced since: the file now at the path is the one to append to.
        if (fd >= 0)
            ::close(fd);
        m_appends.descriptors.remove(name);
        // The permissions apply only when the file is created, so it is never readable by others. Non-blocking, so
        // a FIFO in the file's place is never waited on.
        const auto openForAppend = [&path] {
            return ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0600);
        };
        fd = openForAppend();
        if (fd < 0 && errno == ENOENT && ensureExists())
            fd = openForAppend();
        if (fd < 0)
            return false;
    }
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, static_cast<std::size_t>(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    // Only a regular file is kept open: anything else is opened anew each time, as it may change.
    if (inPlace || (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)))
        m_appends.descriptors.insert(name, fd);
    else
        ::close(fd);
    return written == bytes.size();
}

DataFolder::OpenAppends::~OpenAppends()
{
    for (const int fd : std::as_const(descriptors))
        ::close(fd);
}

bool DataFolder::remove(const QString &name) { return QFile::remove(filePath(name)); }

} // namespace tobrin

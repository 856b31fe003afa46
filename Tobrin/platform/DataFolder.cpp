#include "Tobrin/platform/DataFolder.h"

#include "Tobrin/platform/OwnFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

bool DataFolder::ensureExists() { return OwnFile::makeFolder(m_path); }

bool DataFolder::exists(const QString &name) const
{
    flushWrites(name);
    return QFile::exists(filePath(name));
}

RegularFile::Read DataFolder::read(const QString &name, qint64 limit) const
{
    flushWrites(name);
    RegularFile::Read file = RegularFile::load(filePath(name), limit, RegularFile::Owner::user);
    const std::lock_guard lock(m_filesMutex);
    if (file.isRefused()) {
        // What it holds now is unknown.
        m_refused.insert(name, limit);
        m_known.remove(name);
    } else {
        m_refused.remove(name);
        if (file.isRead() && file.bytes.size() <= kMaxKnownBytes)
            m_known.insert(name, file.bytes);
        else
            m_known.remove(name);
    }
    return file;
}

std::optional<QString> DataFolder::refusal(const QString &name, qint64 limit)
{
    std::optional<QString> why = RegularFile::refusal(filePath(name), limit, RegularFile::Owner::user);
    if (why) {
        const std::lock_guard lock(m_filesMutex);
        m_refused.insert(name, limit);
    }
    return why;
}

bool DataFolder::isRefused(const QString &name) const
{
    const std::lock_guard lock(m_filesMutex);
    return m_refused.contains(name);
}

std::optional<QByteArray> DataFolder::lastKnown(const QString &name) const
{
    const std::lock_guard lock(m_filesMutex);
    if (const auto it = m_known.constFind(name); it != m_known.cend())
        return *it;
    return std::nullopt;
}

void DataFolder::noteWritten(const QString &name, const QByteArray &bytes, const WriteResult &written)
{
    const std::lock_guard lock(m_filesMutex);
    if (written && bytes.size() <= kMaxKnownBytes)
        m_known.insert(name, bytes);
    else if (written)
        m_known.remove(name);
    else if (written.heldBack && !m_refused.contains(name))
        m_refused.insert(name, std::numeric_limits<qint64>::max());
}

std::optional<QByteArray> DataFolder::bytesOf(const QString &name) const
{
    flushWrites(name);
    return RegularFile::read(filePath(name), kMaxLookBytes);
}

std::optional<QString> DataFolder::replaceRefusal(const QString &name)
{
    std::optional<qint64> refusedLimit;
    {
        const std::lock_guard lock(m_filesMutex);
        if (const auto it = m_refused.constFind(name); it != m_refused.cend())
            refusedLimit = *it;
    }
    const std::optional<QString> why = RegularFile::refusal(
        filePath(name), refusedLimit.value_or(std::numeric_limits<qint64>::max()), RegularFile::Owner::user);
    if (why) {
        // Refused from now on, also once it can be read again: until then it holds what nobody has read.
        const std::lock_guard lock(m_filesMutex);
        if (!m_refused.contains(name))
            m_refused.insert(name, std::numeric_limits<qint64>::max());
        return why;
    }
    // Its owner reads it first and writes what it holds together with its own changes; a file gone holds nothing.
    if (refusedLimit && QFileInfo::exists(filePath(name)))
        return u"it has not been read since it could be again"_s;
    if (refusedLimit) {
        const std::lock_guard lock(m_filesMutex);
        m_refused.remove(name);
    }
    return std::nullopt;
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
    // What could not be read is left as it is: a FIFO or device is never written through, nor a file the user may
    // still want replaced by one it cannot show, nor what is another user's.
    if (const std::optional<QString> why = replaceRefusal(name)) {
        return { .error = u"%1 could not be read (%2); it is left as it is and changes wait until it can be read"_s.arg(
                     filePath(name), *why),
            .heldBack = true };
    }
    if (!ensureExists())
        return { u"the folder %1 cannot be created"_s.arg(m_path) };
    const WriteResult written
        = writeFileAtomically(filePath(name), bytes, kUserOnly, inPlace ? DiskFlush::byOwner : DiskFlush::beforeRename);
    // The name holds a new file now, or the one that made the write fail: either way it is opened anew.
    forgetOpenFile(name);
    return written;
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
            [this](const QString &file, const QByteArray &bytes) {
                WriteResult written = writeAtomically(file, bytes);
                noteWritten(file, bytes, written);
                return written;
            },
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

namespace {

// A file's name without its suffix, and the suffix ("profiles_mappings", ".json"), between which a dated copy's date
// goes.
std::pair<QString, QString> stemAndSuffix(const QString &name)
{
    const qsizetype slash = name.lastIndexOf(u'/');
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > slash + 1)
        return { name.left(dot), name.mid(dot) };
    return { name, QString() };
}

} // namespace

QString DataFolder::datedCopyName(const QString &name, const std::function<bool(const QString &)> &taken)
{
    const auto [stem, suffix] = stemAndSuffix(name);
    const QString dated = stem + u'.' + QDateTime::currentDateTime().toString(u"yyyy-MM-dd-HHmmss"_s);
    QString copyName = dated + suffix;
    for (int n = 2; taken(copyName); ++n)
        copyName = dated + u'-' + QString::number(n) + suffix;
    return copyName;
}

std::optional<QString> DataFolder::datedCopyHolding(const QString &name, const QByteArray &bytes) const
{
    const qsizetype slash = name.lastIndexOf(u'/');
    const auto [stem, suffix] = stemAndSuffix(name);
    const QRegularExpression dated(u"^"_s + QRegularExpression::escape(stem.mid(slash + 1))
        + uR"(\.\d{4}-\d{2}-\d{2}-\d{6}(-\d+)?)"_s + QRegularExpression::escape(suffix) + u"$"_s);
    const QString folder = slash < 0 ? m_path : filePath(name.left(slash));
    // Told apart by size first: only a copy of the same size is read.
    const QFileInfoList copies = QDir(folder).entryInfoList(QDir::Files);
    for (const QFileInfo &copy : copies) {
        if (copy.size() != bytes.size() || !dated.match(copy.fileName()).hasMatch())
            continue;
        if (RegularFile::read(copy.filePath(), bytes.size()) == bytes)
            return slash < 0 ? copy.fileName() : name.left(slash + 1) + copy.fileName();
    }
    return std::nullopt;
}

DataFolder::DatedCopy DataFolder::writeDatedCopy(const QString &name, const QByteArray &bytes)
{
    // The same content is kept once, however often it is met (a damaged file at every start).
    if (std::optional<QString> earlier = datedCopyHolding(name, bytes))
        return { .name = *earlier, .written = {}, .earlier = true };
    const QString copyName = datedCopyName(name, [this](const QString &taken) { return exists(taken); });
    return { .name = copyName, .written = writeAtomically(copyName, bytes), .earlier = false };
}

void DataFolder::retryAfter(std::chrono::milliseconds delay, const QObject *context, std::function<void()> task)
{
    QTimer::singleShot(static_cast<int>(delay.count()), context, std::move(task));
}

bool DataFolder::append(const QString &name, const QByteArray &bytes)
{
    // The log appends after every bound press: the file stays open, and before each append it is looked at to
    // still be the file at the path and the user's own (two looks that cost microseconds), so that a removed or
    // replaced log is made anew by the next line and a file taken from the user meanwhile gets nothing.
    const QByteArray path = QFile::encodeName(filePath(name));
    const std::lock_guard lock(m_appends.mutex);
    OpenAppends::Open open = m_appends.files.value(name);
    bool inPlace = false;
    if (open.fd >= 0) {
        struct stat named { };
        struct stat opened { };
        inPlace = ::lstat(path.constData(), &named) == 0 && ::fstat(open.fd, &opened) == 0
            && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino && !OwnFile::otherOwner(opened.st_uid)
            && OwnFile::ownerMayReadAndWrite(opened.st_mode);
    }
    if (!inPlace) {
        if (open.fd >= 0)
            ::close(open.fd);
        m_appends.files.remove(name);
        // Only a file the user may read is appended to, and only one of the user's own (a link's too) in the user's
        // own folder is made or opened; a link left in its place is followed only as far as it was checked.
        const std::optional<QString> refusal
            = RegularFile::refusal(filePath(name), std::numeric_limits<qint64>::max(), RegularFile::Owner::user);
        if (refusal)
            return false;
        struct stat named { };
        const bool isLink = ::lstat(path.constData(), &named) == 0 && S_ISLNK(named.st_mode);
        // The permissions apply only when the file is created, so it is never readable by others. Non-blocking, so
        // a FIFO in the file's place is never waited on.
        const auto openForAppend = [&path, isLink] {
            return ::open(path.constData(),
                O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | (isLink ? 0 : O_NOFOLLOW), 0600);
        };
        open = { openForAppend() };
        if (open.fd < 0 && errno == ENOENT && ensureExists())
            open.fd = openForAppend();
        if (open.fd < 0)
            return false;
        // What was opened is what was checked: a regular file of the user's own.
        struct stat opened { };
        if (::fstat(open.fd, &opened) != 0 || !S_ISREG(opened.st_mode) || OwnFile::otherOwner(opened.st_uid)
            || !OwnFile::ownerMayReadAndWrite(opened.st_mode)) {
            ::close(open.fd);
            return false;
        }
    }
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n
            = ::write(open.fd, bytes.constData() + written, static_cast<std::size_t>(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    // Looked at anew after a failure.
    if (written == bytes.size()) {
        m_appends.files.insert(name, open);
    } else {
        ::close(open.fd);
        m_appends.files.remove(name);
    }
    return written == bytes.size();
}

DataFolder::OpenAppends::~OpenAppends()
{
    for (const Open &open : std::as_const(files))
        ::close(open.fd);
}

void DataFolder::forgetOpenFile(const QString &name)
{
    std::shared_ptr<InPlaceFile> inPlace;
    {
        const std::lock_guard lock(m_filesMutex);
        inPlace = m_inPlace.value(name);
    }
    if (inPlace)
        inPlace->forget();
    const std::lock_guard lock(m_appends.mutex);
    if (const auto open = m_appends.files.constFind(name); open != m_appends.files.cend()) {
        ::close(open->fd);
        m_appends.files.erase(open);
    }
}

bool DataFolder::remove(const QString &name)
{
    // What is kept open on the file would go on writing to the removed one.
    forgetOpenFile(name);
    return QFile::remove(filePath(name));
}

} // namespace tobrin

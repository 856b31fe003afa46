#include "Tobrin/platform/InPlaceFile.h"

#include "Tobrin/platform/OwnFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tobrin {

namespace {

// One write within a page of a file is finished before a kill takes effect.
qint64 pageSize()
{
    static const qint64 size = [] {
        const long page = ::sysconf(_SC_PAGESIZE);
        return page > 0 ? static_cast<qint64>(page) : qint64(4096);
    }();
    return size;
}

WriteResult failure(int error) { return { QString::fromLocal8Bit(std::strerror(error)) }; }

// Whether the process may write a file this long: a write past its file size limit would stop part way, over the
// old content. The limit is the process's own, so it is read as the file is opened.
bool withinSizeLimit(qint64 length)
{
    struct rlimit sizeLimit { };
    return ::getrlimit(RLIMIT_FSIZE, &sizeLimit) != 0 || sizeLimit.rlim_cur == RLIM_INFINITY
        || static_cast<rlim_t>(length) <= sizeLimit.rlim_cur;
}

// Whether a file with this status may be written in place: a regular file of the user's own, with one name, that
// its owner may read and write.
bool writableInPlace(const struct stat &status)
{
    return S_ISREG(status.st_mode) && status.st_nlink == 1 && !OwnFile::otherOwner(status.st_uid)
        && OwnFile::ownerMayReadAndWrite(status.st_mode) && status.st_size <= InPlaceFile::kMaxLength;
}

} // namespace

InPlaceFile::InPlaceFile(QString path)
    : m_path(std::move(path))
    , m_encodedPath(QFile::encodeName(m_path))
{
}

InPlaceFile::~InPlaceFile() { close(); }

void InPlaceFile::forget()
{
    const std::lock_guard lock(m_mutex);
    close();
}

void InPlaceFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_held.clear();
}

bool InPlaceFile::open()
{
    // Looked at before every write, as it costs microseconds: a file removed, replaced, given a second name or
    // taken from the user meanwhile never gets the program's bytes.
    struct stat named { };
    if (::lstat(m_encodedPath.constData(), &named) != 0) {
        close();
        return false;
    }
    if (m_fd >= 0) {
        struct stat opened { };
        if (::fstat(m_fd, &opened) == 0 && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino
            && opened.st_size == m_length && writableInPlace(opened)) {
            // Changed by another program since it was last written: what it holds now is what the change is
            // measured against.
            if ((opened.st_mtim.tv_sec != m_changedSeconds || opened.st_mtim.tv_nsec != m_changedNanoseconds)
                && !readHeld()) {
                close();
                return false;
            }
            return true;
        }
        // The file now at the path is the one to write, if any.
        close();
    }
    if (!writableInPlace(named))
        return false;
    // Never follows a link nor waits on a FIFO's other end.
    m_fd = ::open(m_encodedPath.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (m_fd < 0)
        return false;
    struct stat opened { };
    if (::fstat(m_fd, &opened) != 0 || opened.st_dev != named.st_dev || opened.st_ino != named.st_ino
        || !writableInPlace(opened) || !withinSizeLimit(opened.st_size)) {
        close();
        return false;
    }
    // An older release left the file readable by others; it holds the user's habits, so only the user reads it.
    if ((opened.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        (void)::fchmod(m_fd, S_IRUSR | S_IWUSR);
    m_length = static_cast<qint64>(opened.st_size);
    if (!readHeld()) {
        close();
        return false;
    }
    return true;
}

bool InPlaceFile::readHeld()
{
    QByteArray held(m_length, Qt::Uninitialized);
    qint64 filled = 0;
    while (filled < m_length) {
        const ssize_t n = ::pread(
            m_fd, held.data() + filled, static_cast<std::size_t>(m_length - filled), static_cast<off_t>(filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        filled += n;
    }
    struct stat opened { };
    if (::fstat(m_fd, &opened) != 0 || opened.st_size != m_length)
        return false;
    m_held = std::move(held);
    m_changedSeconds = opened.st_mtim.tv_sec;
    m_changedNanoseconds = opened.st_mtim.tv_nsec;
    return true;
}

std::optional<WriteResult> InPlaceFile::write(const QByteArray &bytes)
{
    const std::lock_guard lock(m_mutex);
    if (!open() || bytes.size() > m_length)
        return std::nullopt;
    QByteArray content = bytes;
    content.append(m_length - bytes.size(), ' ');
    // Only the bytes that changed are written, in one write that a kill cannot cut: a press changes one record.
    qint64 first = 0;
    while (first < m_length && content.at(first) == m_held.at(first))
        ++first;
    if (first == m_length)
        return WriteResult {};
    qint64 end = m_length;
    while (content.at(end - 1) == m_held.at(end - 1))
        --end;
    if (first / pageSize() != (end - 1) / pageSize())
        return std::nullopt;
    qint64 written = first;
    while (written < end) {
        const ssize_t n = ::pwrite(
            m_fd, content.constData() + written, static_cast<std::size_t>(end - written), static_cast<off_t>(written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            // Looked at anew before the next write.
            close();
            return failure(error);
        }
        written += n;
    }
    m_held = std::move(content);
    struct stat opened { };
    if (::fstat(m_fd, &opened) == 0) {
        m_changedSeconds = opened.st_mtim.tv_sec;
        m_changedNanoseconds = opened.st_mtim.tv_nsec;
    }
    return WriteResult {};
}

void InPlaceFile::sync()
{
    const std::lock_guard lock(m_mutex);
    if (m_fd >= 0)
        (void)::fdatasync(m_fd);
    else
        syncFileToDisk(m_path);
}

} // namespace tobrin

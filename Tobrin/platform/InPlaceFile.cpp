#include "Tobrin/platform/InPlaceFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tobrin {

namespace {

// One write at the start of a file, no longer than a page, is finished before a kill takes effect.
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

} // namespace

InPlaceFile::InPlaceFile(QString path, std::chrono::milliseconds identityCheck)
    : m_path(std::move(path))
    , m_encodedPath(QFile::encodeName(m_path))
    , m_identityCheck(identityCheck)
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
}

bool InPlaceFile::open()
{
    const auto now = std::chrono::steady_clock::now();
    if (m_fd >= 0 && now - m_checkedAt < m_identityCheck)
        return true;
    struct stat named { };
    if (::lstat(m_encodedPath.constData(), &named) != 0) {
        close();
        return false;
    }
    if (m_fd >= 0) {
        struct stat opened { };
        if (::fstat(m_fd, &opened) == 0 && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino
            && opened.st_size == m_length) {
            m_checkedAt = now;
            return true;
        }
        // Replaced, removed or changed by another program since: the file now at the path is the one to write.
        close();
    }
    if (!S_ISREG(named.st_mode) || named.st_size > pageSize())
        return false;
    // Never follows a link nor waits on a FIFO's other end.
    m_fd = ::open(m_encodedPath.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (m_fd < 0)
        return false;
    struct stat opened { };
    if (::fstat(m_fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_size > pageSize()
        || !withinSizeLimit(opened.st_size)) {
        close();
        return false;
    }
    // An older release left the file readable by others; it holds the user's habits, so only the user reads it.
    if ((opened.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        (void)::fchmod(m_fd, S_IRUSR | S_IWUSR);
    m_length = static_cast<qint64>(opened.st_size);
    m_checkedAt = now;
    return true;
}

std::optional<WriteResult> InPlaceFile::write(const QByteArray &bytes)
{
    const std::lock_guard lock(m_mutex);
    if (!open() || bytes.size() > m_length)
        return std::nullopt;
    QByteArray content = bytes;
    content.append(m_length - bytes.size(), ' ');
    qint64 written = 0;
    while (written < content.size()) {
        const ssize_t n = ::pwrite(m_fd, content.constData() + written,
            static_cast<std::size_t>(content.size() - written), static_cast<off_t>(written));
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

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

} // namespace

InPlaceFile::InPlaceFile(QString path)
    : m_path(std::move(path))
    , m_encodedPath(QFile::encodeName(m_path))
{
}

InPlaceFile::~InPlaceFile() { close(); }

void InPlaceFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

std::optional<qint64> InPlaceFile::openedLength()
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (m_fd < 0) {
            // Never follows a link nor waits on a FIFO's other end.
            m_fd = ::open(m_encodedPath.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
            if (m_fd < 0)
                return std::nullopt;
        }
        struct stat opened { };
        struct stat named { };
        if (::fstat(m_fd, &opened) == 0 && ::lstat(m_encodedPath.constData(), &named) == 0
            && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
            if (!S_ISREG(opened.st_mode) || opened.st_size > pageSize()) {
                close();
                return std::nullopt;
            }
            return static_cast<qint64>(opened.st_size);
        }
        // Replaced or removed since it was opened: the file now at the path is the one to write.
        close();
    }
    return std::nullopt;
}

std::optional<WriteResult> InPlaceFile::write(const QByteArray &bytes)
{
    if (bytes.size() > pageSize())
        return std::nullopt;
    const std::optional<qint64> length = openedLength();
    if (!length)
        return std::nullopt;
    const qint64 padded = std::max<qint64>(bytes.size(), *length);
    // A write past the process's file size limit would stop part way, over the old content.
    struct rlimit sizeLimit { };
    if (::getrlimit(RLIMIT_FSIZE, &sizeLimit) == 0 && sizeLimit.rlim_cur != RLIM_INFINITY
        && static_cast<rlim_t>(padded) > sizeLimit.rlim_cur)
        return std::nullopt;
    if (padded > *length) {
        // The room is taken before anything is written over.
        if (const int error = ::posix_fallocate(m_fd, 0, static_cast<off_t>(padded)); error != 0)
            return failure(error);
    }
    QByteArray content = bytes;
    content.append(padded - bytes.size(), ' ');
    qint64 written = 0;
    while (written < content.size()) {
        const ssize_t n = ::pwrite(m_fd, content.constData() + written,
            static_cast<std::size_t>(content.size() - written), static_cast<off_t>(written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return failure(n < 0 ? errno : EIO);
        written += n;
    }
    return WriteResult {};
}

void InPlaceFile::sync()
{
    if (m_fd >= 0)
        (void)::fdatasync(m_fd);
    else
        syncFileToDisk(m_path);
}

} // namespace tobrin

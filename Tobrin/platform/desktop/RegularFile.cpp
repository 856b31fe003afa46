#include "Tobrin/platform/desktop/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tobrin::desktop {

namespace {

// Closes the descriptor however the read ends.
class Descriptor {
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// The path with its own symbolic links followed, at most kMaxLinks of them; none when the chain is longer.
std::optional<QString> followLinks(QString path)
{
    for (int links = 0;; ++links) {
        const QFileInfo info(path);
        if (!info.isSymLink())
            return path;
        if (links == RegularFile::kMaxLinks)
            return std::nullopt;
        QString target = info.symLinkTarget();
        if (target.isEmpty())
            return std::nullopt;
        path = QDir::cleanPath(target);
    }
}

} // namespace

std::optional<QByteArray> RegularFile::read(const QString &path, qint64 limit)
{
    const std::optional<QString> resolved = followLinks(path);
    if (!resolved)
        return std::nullopt;
    // Non-blocking, so a FIFO's open returns at once; no link followed here, so what was checked is what is opened.
    const Descriptor fd(
        ::open(QFile::encodeName(*resolved).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return std::nullopt;
    struct stat status { };
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > limit)
        return std::nullopt;
    // The size may change while it is read: never more than the limit, and a file that outgrew it is refused.
    QByteArray bytes;
    bytes.resize(static_cast<qsizetype>(status.st_size) + 1);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > limit)
                return std::nullopt;
            bytes.resize(std::min<qsizetype>(limit + 1, filled * 2 + 4096));
        }
        const ssize_t got = ::read(fd.get(), bytes.data() + filled, static_cast<size_t>(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > limit)
        return std::nullopt;
    bytes.truncate(filled);
    return bytes;
}

} // namespace tobrin::desktop

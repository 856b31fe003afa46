#include "Tobrin/platform/RegularFile.h"

#include "Tobrin/platform/OwnFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

using Outcome = RegularFile::Read::Outcome;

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
    Descriptor(Descriptor &&other) noexcept
        : m_fd(std::exchange(other.m_fd, -1))
    {
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    Descriptor &operator=(Descriptor &&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

RegularFile::Read refused(QString why) { return { .outcome = Outcome::refused, .refusal = std::move(why) }; }

RegularFile::Read failed(int error) { return refused(QString::fromLocal8Bit(std::strerror(error))); }

QString sizeInWords(qint64 bytes)
{
    constexpr qint64 kMegabyte = 1024 * 1024;
    return bytes >= kMegabyte && bytes % kMegabyte == 0 ? u"%1 MB"_s.arg(bytes / kMegabyte) : u"%1 bytes"_s.arg(bytes);
}

RegularFile::Read tooLarge(qint64 limit)
{
    return refused(u"it is larger than %1, the most read of this file"_s.arg(sizeInWords(limit)));
}

// Why a file of this kind is no regular file; empty for a regular file.
QString kindRefusal(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return u"it is a folder, not a file"_s;
    if (S_ISFIFO(mode))
        return u"it is a FIFO, not a regular file"_s;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return u"it is a device, not a regular file"_s;
    if (S_ISSOCK(mode))
        return u"it is a socket, not a regular file"_s;
    return u"it is not a regular file"_s;
}

// Why an entry with this status is not the user's own to read and write back, in words that follow its path;
// empty when it is, or when anyone's file is read. `linkTo` names the path a link led to, for the file it found.
QString ownerRefusal(const struct stat &status, RegularFile::Owner owner, const QString &linkTo = {})
{
    if (owner == RegularFile::Owner::anyone)
        return {};
    const QString what = linkTo.isEmpty() ? u"it"_s : u"it is a link to %1, which"_s.arg(linkTo);
    if (std::optional<QString> other = OwnFile::otherOwner(status.st_uid)) {
        if (S_ISLNK(status.st_mode) && linkTo.isEmpty())
            return u"it is a link of another user (%1)"_s.arg(*other);
        return u"%1 belongs to another user (%2)"_s.arg(what, *other);
    }
    if (S_ISLNK(status.st_mode))
        return {};
    return OwnFile::readRefusal(status.st_mode).value_or(QString());
}

// Why a file of the user's own may not be in this folder, or be made there; empty when it may.
QString folderRefusal(const QString &path, RegularFile::Owner owner)
{
    const QString folder = QFileInfo(path).absolutePath();
    // A missing folder is made when the file is first written, only below one of the user's own.
    if (owner == RegularFile::Owner::anyone || !QFileInfo::exists(folder))
        return {};
    return OwnFile::folderRefusal(folder).value_or(QString());
}

// What is at the path, its own symbolic links followed, at most kMaxLinks of them: the followed path when it is a
// regular file of at most `limit` bytes (its outcome `read`, with no bytes yet), or the outcome without it.
std::pair<RegularFile::Read, QString> inspect(const QString &path, qint64 limit, RegularFile::Owner owner)
{
    QString followed = path;
    for (int links = 0;; ++links) {
        struct stat status { };
        if (::lstat(QFile::encodeName(followed).constData(), &status) != 0) {
            const int error = errno;
            if (error == ENOENT && links == 0) {
                if (QString folder = folderRefusal(followed, owner); !folder.isEmpty())
                    return { refused(std::move(folder)), {} };
                return { RegularFile::Read { .outcome = Outcome::missing }, {} };
            }
            if (error == ENOENT)
                return { refused(u"it is a link to %1, which is missing"_s.arg(followed)), {} };
            return { failed(error), {} };
        }
        if (QString notOwn = ownerRefusal(status, owner, links > 0 ? followed : QString()); !notOwn.isEmpty())
            return { refused(std::move(notOwn)), {} };
        if (!S_ISLNK(status.st_mode)) {
            if (QString kind = kindRefusal(status.st_mode); !kind.isEmpty())
                return { refused(std::move(kind)), {} };
            if (status.st_size > limit)
                return { tooLarge(limit), {} };
            if (QString folder = folderRefusal(followed, owner); !folder.isEmpty())
                return { refused(std::move(folder)), {} };
            return { RegularFile::Read { .outcome = Outcome::read }, followed };
        }
        if (links == RegularFile::kMaxLinks)
            return { refused(u"it is a chain of more than %1 links"_s.arg(RegularFile::kMaxLinks)), {} };
        const QString target = QFileInfo(followed).symLinkTarget();
        if (target.isEmpty())
            return { refused(u"it is a link that cannot be followed"_s), {} };
        followed = QDir::cleanPath(target);
    }
}

// Opens for reading what inspect() found at the path: its outcome `read` with the descriptor and the file's status,
// or the outcome without them. A file that cannot be opened (no permission) is refused, as one of the wrong kind.
std::pair<RegularFile::Read, Descriptor> openChecked(
    const QString &path, qint64 limit, RegularFile::Owner owner, struct stat &status)
{
    auto [found, followed] = inspect(path, limit, owner);
    if (!found.isRead())
        return { std::move(found), Descriptor(-1) };
    // Non-blocking, so that a FIFO put there since is never waited on; no link followed here, so what is read is
    // what was checked, which fstat confirms.
    Descriptor fd(
        ::open(QFile::encodeName(followed).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return { failed(errno), Descriptor(-1) };
    if (::fstat(fd.get(), &status) != 0)
        return { failed(errno), Descriptor(-1) };
    if (QString kind = kindRefusal(status.st_mode); !kind.isEmpty())
        return { refused(std::move(kind)), Descriptor(-1) };
    if (status.st_size > limit)
        return { tooLarge(limit), Descriptor(-1) };
    if (QString notOwn = ownerRefusal(status, owner); !notOwn.isEmpty())
        return { refused(std::move(notOwn)), Descriptor(-1) };
    return { std::move(found), std::move(fd) };
}

} // namespace

RegularFile::Read RegularFile::load(const QString &path, qint64 limit, Owner owner)
{
    struct stat status { };
    auto [found, fd] = openChecked(path, limit, owner, status);
    if (!found.isRead())
        return std::move(found);
    // The size may change while it is read: never more than the limit, and a file that outgrew it is refused.
    QByteArray bytes;
    bytes.resize(static_cast<qsizetype>(status.st_size) + 1);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > limit)
                return tooLarge(limit);
            bytes.resize(std::min<qsizetype>(limit + 1, filled * 2 + 4096));
        }
        const ssize_t got = ::read(fd.get(), bytes.data() + filled, static_cast<size_t>(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return failed(errno);
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > limit)
        return tooLarge(limit);
    bytes.truncate(filled);
    return { .outcome = Outcome::read, .bytes = std::move(bytes) };
}

std::optional<QByteArray> RegularFile::read(const QString &path, qint64 limit, Owner owner)
{
    Read file = load(path, limit, owner);
    if (!file.isRead())
        return std::nullopt;
    return std::move(file.bytes);
}

std::optional<QString> RegularFile::refusal(const QString &path, qint64 limit, Owner owner)
{
    struct stat status { };
    // Opened too: a file that cannot be read is refused, as load() would.
    const auto [found, fd] = openChecked(path, limit, owner, status);
    if (!found.isRefused())
        return std::nullopt;
    return std::move(found.refusal);
}

} // namespace tobrin

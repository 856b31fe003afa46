/*
 * Judges files and folders by owner id and mode bits rather than by trying to open them. The
 * optional results carry the reason for a refusal, so an empty one means there is no objection.
 * makeFolder relies on folderRefusal both before and after it creates anything.
 */
#include "Tobrin/platform/OwnFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

// The user's name for the id, as `ls -l` shows it; the id when it has none.
QString userName(uid_t id)
{
    struct passwd entry { };
    struct passwd *found = nullptr;
    char buffer[1024];
    // An id without an account returns 0 but leaves found null, so both are tested.
    if (::getpwuid_r(id, &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(id);
}

} // namespace

std::optional<QString> OwnFile::otherOwner(std::uint32_t ownerId)
{
    if (ownerId == ::geteuid())
        return std::nullopt;
    return userName(ownerId);
}

std::optional<QString> OwnFile::readRefusal(std::uint32_t mode)
{
    if ((mode & S_IRUSR) != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(std::strerror(EACCES));
}

// Both bits are needed: 0600 passes, 0400 does not.
bool OwnFile::ownerMayReadAndWrite(std::uint32_t mode) { return (mode & (S_IRUSR | S_IWUSR)) == (S_IRUSR | S_IWUSR); }

std::optional<QString> OwnFile::folderRefusal(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat status { };
    if (::lstat(path.constData(), &status) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    // lstat described the link itself, so its owner is checked first; stat then overwrites status,
    // and the checks below judge the target.
    if (S_ISLNK(status.st_mode)) {
        if (std::optional<QString> other = otherOwner(status.st_uid))
            return u"its folder is a link of another user (%1)"_s.arg(*other);
        if (::stat(path.constData(), &status) != 0)
            return QString::fromLocal8Bit(std::strerror(errno));
    }
    if (!S_ISDIR(status.st_mode))
        return u"its folder is not a folder"_s;
    if (std::optional<QString> other = otherOwner(status.st_uid))
        return u"its folder belongs to another user (%1)"_s.arg(*other);
    return std::nullopt;
}

bool OwnFile::makeFolder(const QString &folder)
{
    // The nearest folder that is there decides: what is made below it belongs to whoever runs the program.
    QString existing = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    while (!QFileInfo::exists(existing) && existing != u"/"_s)
        existing = QFileInfo(existing).absolutePath();
    // Checked before mkpath, so nothing is created below a refused folder. For /a/b/c with only /a
    // present, /a is what gets checked.
    if (existing != QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) && folderRefusal(existing))
        return false;
    return QDir().mkpath(folder) && !folderRefusal(folder);
}

} // namespace tobrin

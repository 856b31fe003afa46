#include "Tobrin/platform/AtomicFile.h"

#include "Tobrin/platform/OwnFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QThreadPool>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

// A temporary file is ".<file name>.tobrin-partial-<nonce>-<check>": hidden, a pattern nobody types, and a check
// over the file's name and the nonce, so the clean-up removes only what this program made. A person's own copies
// ("settings.ini.backup", "profiles_mappings.json.old123") never match.
constexpr QStringView kMarker = u".tobrin-partial-";
constexpr qsizetype kNonceLength = 12;
constexpr qsizetype kCheckLength = 8;

QString checkOf(const QString &fileName, QStringView nonce)
{
    const QByteArray input = "tobrin-partial\n" + fileName.toUtf8() + '\n' + nonce.toLatin1();
    return QString::fromLatin1(QCryptographicHash::hash(input, QCryptographicHash::Sha256).toHex().left(kCheckLength));
}

bool isLowerHex(QStringView text)
{
    return std::all_of(
        text.begin(), text.end(), [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); });
}

bool isAlphanumeric(QStringView text)
{
    return std::all_of(text.begin(), text.end(),
        [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'); });
}

QString temporaryNameFor(const QString &fileName)
{
    const quint64 random = QRandomGenerator::system()->generate64();
    const QString nonce
        = u"%1"_s.arg(static_cast<qulonglong>(random & 0xffffffffffffULL), int(kNonceLength), 16, QChar(u'0'));
    return u'.' + fileName + kMarker + nonce + u'-' + checkOf(fileName, nonce);
}

// True for a temporary file this program made for the file: its own name with a valid check, or that name with the
// six characters the saving file adds to its own work file.
bool isTemporaryOf(const QString &candidate, const QString &fileName)
{
    const QString prefix = u'.' + fileName + kMarker;
    if (!candidate.startsWith(prefix))
        return false;
    QStringView rest = QStringView(candidate).mid(prefix.size());
    if (rest.size() == kNonceLength + 1 + kCheckLength + 7 && rest.at(rest.size() - 7) == u'.'
        && isAlphanumeric(rest.last(6)))
        rest.chop(7);
    if (rest.size() != kNonceLength + 1 + kCheckLength || rest.at(kNonceLength) != u'-')
        return false;
    const QStringView nonce = rest.first(kNonceLength);
    const QStringView check = rest.last(kCheckLength);
    return isLowerHex(nonce) && check == checkOf(fileName, nonce);
}

// Why the file at the path is not the user's own to replace: the link at the path, the file it names and the
// folder the new file is made in must all be the user's own. None when they are (or the file is missing).
std::optional<QString> notOwnRefusal(const QFileInfo &link, const QFileInfo &target)
{
    for (const QFileInfo *entry : { &link, &target }) {
        struct stat status { };
        if (::lstat(QFile::encodeName(entry->absoluteFilePath()).constData(), &status) != 0)
            continue;
        if (const std::optional<QString> other = OwnFile::otherOwner(status.st_uid))
            return u"%1 belongs to another user (%2)"_s.arg(entry->absoluteFilePath(), *other);
    }
    if (const std::optional<QString> why = OwnFile::folderRefusal(target.absolutePath()))
        return u"%1: %2"_s.arg(target.absoluteFilePath(), *why);
    return std::nullopt;
}

// Why the file failed; the system's own words for a failed write where the toolkit has none (a file grown past the
// process's size limit).
QString describe(const QFileDevice &file, int writeError = 0)
{
    const QString error = file.errorString();
    if (writeError != 0 && (error.isEmpty() || error == u"Unknown error"_s))
        return QString::fromLocal8Bit(std::strerror(writeError));
    return error.isEmpty() ? u"unknown error"_s : error;
}

} // namespace

WriteResult writeFileAtomically(
    const QString &path, const QByteArray &bytes, std::optional<QFileDevice::Permissions> permissions, DiskFlush flush)
{
    // A link is written through, as the file it names.
    const QFileInfo link(path);
    const QFileInfo target(link.isSymLink() ? link.symLinkTarget() : link.absoluteFilePath());
    if (const std::optional<QString> why = notOwnRefusal(link, target))
        return { *why };
    if (!permissions && target.exists())
        permissions = target.permissions();
    const QString temporary = target.absolutePath() + u'/' + temporaryNameFor(target.fileName());
    if (flush == DiskFlush::beforeRename) {
        // The saving file syncs the bytes to the disk before the temporary name holds them.
        QSaveFile file(temporary);
        // Unbuffered, so that every write reaches the file here: a buffer flushed only by commit() can fail there
        // unnoticed (a full disk), and the empty or cut-off file would then replace the old one.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return { describe(file) };
        if (permissions)
            file.setPermissions(*permissions);
        errno = 0;
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            const QString error = describe(file, errno);
            file.cancelWriting();
            return { error };
        }
        if (!file.commit())
            return { describe(file) };
    } else {
        QFile file(temporary);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return { describe(file) };
        if (permissions)
            file.setPermissions(*permissions);
        errno = 0;
        if (file.write(bytes) != bytes.size()) {
            const QString error = describe(file, errno);
            file.remove();
            return { error };
        }
        file.close();
    }
    std::error_code error;
    std::filesystem::rename(
        QFile::encodeName(temporary).toStdString(), QFile::encodeName(target.absoluteFilePath()).toStdString(), error);
    if (error) {
        QFile::remove(temporary);
        return { QString::fromLocal8Bit(error.message()) };
    }
    if (flush == DiskFlush::afterRename)
        QThreadPool::globalInstance()->start([written = target.absoluteFilePath()] { syncFileToDisk(written); });
    return {};
}

void syncFileToDisk(const QString &path)
{
    const QByteArray file = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    for (const QByteArray &name : { file, folder }) {
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            continue;
        (void)::fsync(fd);
        ::close(fd);
    }
}

namespace {

// Removes the temporary files of the folder that the test proves are the program's own.
int removeTemporaries(QDir folder, const std::function<bool(const QString &entry)> &isOurs)
{
    // Another user's folder is left as it is, and so is another user's file.
    if (OwnFile::folderRefusal(folder.absolutePath()))
        return 0;
    int removed = 0;
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &entry : entries) {
        if (!isOurs(entry))
            continue;
        struct stat status { };
        if (::lstat(QFile::encodeName(folder.filePath(entry)).constData(), &status) == 0
            && !OwnFile::otherOwner(status.st_uid) && folder.remove(entry))
            ++removed;
    }
    return removed;
}

} // namespace

int removeInterruptedWrites(const QString &path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    return removeTemporaries(info.dir(), [&name](const QString &entry) { return isTemporaryOf(entry, name); });
}

int removeInterruptedWritesIn(const QString &folder)
{
    return removeTemporaries(QDir(folder), [](const QString &entry) {
        // The file's name lies between the leading dot and the last marker; the check proves it.
        const qsizetype marker = entry.lastIndexOf(kMarker);
        return entry.startsWith(u'.') && marker > 1 && isTemporaryOf(entry, entry.mid(1, marker - 1));
    });
}

QString temporaryFileNameFor(const QString &fileName) { return temporaryNameFor(fileName); }

} // namespace tobrin

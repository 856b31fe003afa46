#include "Tobrin/platform/desktop/XdgAutostartLoginItems.h"

#include "Tobrin/platform/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThreadPool>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::desktop {

namespace {

constexpr QStringView kEntryName = u"tobrin.desktop";

// Characters that force an Exec argument into double quotes.
constexpr QStringView kReservedCharacters = u" \t\n\"'\\><~|&;$*?#()`";

// The general escapes of a desktop entry's string value, applied after the Exec quoting.
QString escapeValue(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            out += u"\\\\"_s;
            break;
        case u'\n':
            out += u"\\n"_s;
            break;
        case u'\t':
            out += u"\\t"_s;
            break;
        case u'\r':
            out += u"\\r"_s;
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Makes what was written to the path reach the disk, with its name.
void flushToDisk(const QString &path)
{
    const QByteArray file = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    for (const QByteArray &name : { file, folder }) {
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        (void)::fsync(fd);
        ::close(fd);
    }
}

// Puts the bytes in place of the file as a whole: written beside it, then renamed over it. Unlike an atomic write
// that flushes first, it does not wait for the disk; the flush follows on a worker, so that the launch that
// registers the entry never waits for a slow disk. A crash before the flush leaves at worst an entry that is not
// exactly this program's, which the next launch writes again.
std::optional<QString> replaceFile(const QString &entry, const QByteArray &bytes)
{
    // A link is written through, as the file it names.
    const QFileInfo link(entry);
    const QString path = link.isSymLink() ? link.symLinkTarget() : link.absoluteFilePath();
    const QFileInfo target(path);
    const QString temporary = target.absolutePath() + u'/' + temporaryFileNameFor(target.fileName());
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return file.errorString();
    if (target.exists())
        file.setPermissions(target.permissions());
    const bool written = file.write(bytes) == bytes.size();
    const QString error = file.errorString();
    file.close();
    if (!written || std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(temporary);
        return written ? u"cannot rename %1"_s.arg(temporary) : error;
    }
    QThreadPool::globalInstance()->start([path] { flushToDisk(path); });
    return std::nullopt;
}

} // namespace

XdgAutostartLoginItems::XdgAutostartLoginItems()
    : XdgAutostartLoginItems(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/autostart"_s,
        QCoreApplication::applicationFilePath())
{
}

XdgAutostartLoginItems::XdgAutostartLoginItems(QString autostartFolder, QString executablePath)
    : m_folder(std::move(autostartFolder))
    , m_executablePath(std::move(executablePath))
{
    removeInterruptedWrites(entryPath());
}

QString XdgAutostartLoginItems::entryPath() const { return QDir(m_folder).filePath(kEntryName.toString()); }

QString XdgAutostartLoginItems::execArgument(const QString &argument)
{
    QString quoted = argument;
    quoted.replace(u'%', u"%%"_s); // a lone percent sign would start a field code
    const bool needsQuotes = argument.isEmpty()
        || std::any_of(argument.begin(), argument.end(), [](QChar c) { return kReservedCharacters.contains(c); });
    if (needsQuotes) {
        QString inner;
        for (const QChar c : std::as_const(quoted)) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                inner += u'\\';
            inner += c;
        }
        quoted = u'"' + inner + u'"';
    }
    return escapeValue(quoted);
}

QByteArray XdgAutostartLoginItems::entryText(const QString &executablePath)
{
    const QString text = u"[Desktop Entry]\n"
                         u"Type=Application\n"
                         u"Name=Tobrin\n"
                         u"Comment=Custom actions for special keys\n"
                         u"Exec="_s
        + execArgument(executablePath)
        + u" --startup\n"
          u"Terminal=false\n"
          u"NoDisplay=true\n"
          u"X-GNOME-Autostart-enabled=true\n"_s;
    return text.toUtf8();
}

LoginItems::Status XdgAutostartLoginItems::status() const
{
    QFile file(entryPath());
    if (!file.exists())
        return Status::notRegistered;
    if (!file.open(QIODevice::ReadOnly))
        return Status::requiresApproval;
    return file.readAll() == entryText(m_executablePath) ? Status::enabled : Status::requiresApproval;
}

std::optional<QString> XdgAutostartLoginItems::registerMainApp()
{
    if (!QDir().mkpath(m_folder))
        return u"cannot create the folder %1"_s.arg(m_folder);
    return replaceFile(entryPath(), entryText(m_executablePath));
}

std::optional<QString> XdgAutostartLoginItems::unregisterMainApp()
{
    QFile file(entryPath());
    if (file.exists() && !file.remove())
        return file.errorString();
    return std::nullopt;
}

} // namespace tobrin::desktop

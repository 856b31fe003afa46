/*
 * Starts the program at login through one desktop entry and judges the registration by comparing
 * that file, byte for byte, with the text it would write now. entryText builds the text for both
 * status and registerMainApp, so any change to it makes entries already on disk count as
 * requiresApproval until they are registered again. Registration replaces the file with an atomic
 * write; removal first checks who owns the folder and the file. Both return none on success and a
 * readable reason otherwise.
 */
#include "Tobrin/platform/desktop/XdgAutostartLoginItems.h"

#include "Tobrin/platform/AtomicFile.h"
#include "Tobrin/platform/OwnFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::desktop {

namespace {

constexpr QStringView kEntryName = u"tobrin.desktop";

// Characters that force an Exec argument into double quotes.
constexpr QStringView kReservedCharacters = u" \t\n\"'\\><~|&;$*?#()`";

// The general escapes of a desktop entry's string value, applied after the Exec quoting.
QString escapeValue(const QString &text)
{
    // One pass over the original characters, so a backslash added by one escape is never escaped a
    // second time.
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
    // Stays in the body because entryPath() needs m_folder to be set already.
    removeInterruptedWrites(entryPath());
}

QString XdgAutostartLoginItems::entryPath() const { return QDir(m_folder).filePath(kEntryName.toString()); }

// Two layers, in this order: the Exec quoting first, then the string escapes, since a reader
// undoes them in reverse. For /opt/a$b the dollar sign forces quotes and gets a backslash,
// "/opt/a\$b", and escapeValue then doubles that backslash: "/opt/a\\$b".
QString XdgAutostartLoginItems::execArgument(const QString &argument)
{
    QString quoted = argument;
    quoted.replace(u'%', u"%%"_s); // a lone percent sign would start a field code
    // An empty argument must be quoted, or it would vanish from the command line. A percent sign
    // alone needs no quotes: /opt/50% becomes /opt/50%%.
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
    // An entry that exists but cannot be read is reported like one with different text, not as
    // missing.
    if (!file.open(QIODevice::ReadOnly))
        return Status::requiresApproval;
    return file.readAll() == entryText(m_executablePath) ? Status::enabled : Status::requiresApproval;
}

std::optional<QString> XdgAutostartLoginItems::registerMainApp()
{
    if (!OwnFile::makeFolder(m_folder))
        return OwnFile::folderRefusal(m_folder).value_or(u"cannot create the folder %1"_s.arg(m_folder));
    // The launch that registers it never waits for the disk; one that finds it not as it should be writes it again.
    if (const WriteResult written
        = writeFileAtomically(entryPath(), entryText(m_executablePath), std::nullopt, DiskFlush::afterRename);
        !written)
        return written.error;
    return std::nullopt;
}

std::optional<QString> XdgAutostartLoginItems::unregisterMainApp()
{
    // No entry counts as success, so unregistering twice does no harm.
    QFile file(entryPath());
    if (!file.exists())
        return std::nullopt;
    // Another user's entry, or one in another user's folder, is theirs to remove.
    if (const std::optional<QString> why = OwnFile::folderRefusal(m_folder))
        return why;
    if (const std::optional<QString> other = OwnFile::otherOwner(QFileInfo(file).ownerId()))
        return u"%1 belongs to another user (%2)"_s.arg(entryPath(), *other);
    if (!file.remove())
        return file.errorString();
    return std::nullopt;
}

} // namespace tobrin::desktop

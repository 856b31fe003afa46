/*
 * Answers which installed application has an id, owns a window class or is the default for a type,
 * by scanning entry files and association lists. Nearly every answer passes through
 * applications(), which settles which file stands for an id; entry() tries the direct path first
 * because that scan reads many files. The choosing methods go from explicit user or system choices
 * to weaker evidence and return at the first hit, so the order of folders, files and passes is the
 * rule of precedence. The folders given at construction are the only state.
 */
#include "Tobrin/platform/desktop/DesktopEntries.h"

#include "Tobrin/platform/RegularFile.h"
#include "Tobrin/platform/desktop/DesktopEntryFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::desktop {

namespace {

// Relative items are dropped, as the XDG rules ask: "share:/opt/share" gives only "/opt/share".
// The fallback is used when no absolute item remains, so a variable holding just "share" counts as
// unset.
QStringList pathList(const char *variable, const QStringList &fallback)
{
    QStringList out;
    for (const QString &folder : qEnvironmentVariable(variable).split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(folder))
            out.append(folder);
    }
    return out.isEmpty() ? fallback : out;
}

QString homeFolder(const char *variable, const QString &underHome)
{
    // An unset variable reads as an empty string, which is not an absolute path, so it takes the
    // same way to the home folder as a relative value.
    const QString value = qEnvironmentVariable(variable);
    return QDir::isAbsolutePath(value) ? value : QDir::homePath() + u'/' + underHome;
}

// The values of one key in one group of an ini-like file (mimeapps.list, xdg-terminals.list).
QStringList listValues(const QString &path, QStringView group, QStringView key)
{
    const std::optional<QByteArray> text = RegularFile::read(path, DesktopEntryFile::kMaxSize);
    if (!text)
        return {};
    bool inGroup = false;
    for (const QByteArray &raw : text->split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'[')) {
            // Cuts the brackets off before comparing: "[Default Applications]" has 22 characters,
            // and the 20 from index 1 are the name. Any other header ends the group.
            inGroup = line.mid(1, line.size() - 2) == group;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inGroup || equals <= 0 || line.left(equals).trimmed() != key)
            continue;
        // The first line with the key decides and later ones in the same file are not looked at.
        // "a.desktop;b.desktop;" gives two names, since the empty part after the last semicolon is
        // skipped.
        return line.mid(equals + 1).split(u';', Qt::SkipEmptyParts);
    }
    return {};
}

QString withoutSuffix(QString name)
{
    if (name.endsWith(u".desktop"))
        name.chop(8);
    return name.trimmed();
}

} // namespace

DesktopEntries::DesktopEntries(Folders folders)
    : m_folders(std::move(folders))
{
}

DesktopEntries::Folders DesktopEntries::standardFolders()
{
    Folders folders;
    folders.data = QStringList { homeFolder("XDG_DATA_HOME", u".local/share"_s) }
        + pathList("XDG_DATA_DIRS", { u"/usr/local/share"_s, u"/usr/share"_s });
    folders.config
        = QStringList { homeFolder("XDG_CONFIG_HOME", u".config"_s) } + pathList("XDG_CONFIG_DIRS", { u"/etc/xdg"_s });
    // Lower case is needed twice: isShownHere() lowers an entry's names before it looks them up
    // here, and defaultApplication() builds file names from these.
    for (const QString &name : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts))
        folders.desktops.append(name.toLower());
    const QFileInfo alternative(u"/etc/alternatives/x-terminal-emulator"_s);
    // A dangling link does not count as existing, so the field stays empty. The canonical path
    // follows the whole chain of links, which gives defaultTerminal() the name of the real
    // program.
    if (alternative.exists())
        folders.terminalAlternative = alternative.canonicalFilePath();
    return folders;
}

bool DesktopEntries::isProgramInstalled(const QString &program)
{
    if (QDir::isAbsolutePath(program)) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable();
    }
    // A relative path with a folder in it is refused rather than resolved against the working
    // directory; only bare names are looked up in $PATH.
    return !program.contains(u'/') && !QStandardPaths::findExecutable(program).isEmpty();
}

bool DesktopEntries::canRun(const DesktopEntry &entry)
{
    if (!entry.tryExec.isEmpty() && !isProgramInstalled(entry.tryExec))
        return false;
    const QString command = entry.execCommand();
    return !command.isEmpty() && isProgramInstalled(command);
}

bool DesktopEntries::isValidId(const QString &id)
{
    // Valid means that the file name built from the id maps back to exactly the same id, so the
    // rules for ids stay in idForFileName() alone.
    return !id.isEmpty() && DesktopEntry::idForFileName(id + u".desktop"_s) == id;
}

std::optional<DesktopEntry> DesktopEntries::installed(const QString &id) const
{
    // The id becomes part of a path below, so it must pass this check before a file is opened.
    if (!isValidId(id))
        return std::nullopt;
    for (const QString &folder : m_folders.data) {
        const QString path = folder + u"/applications/"_s + id + u".desktop"_s;
        // The first folder with a readable entry of the id decides, also when it hides the application.
        std::optional<DesktopEntry> entry = DesktopEntryFile::read(path, id);
        if (!entry)
            continue;
        if (entry->hidden || !entry->isApplication())
            return std::nullopt;
        // A missing TryExec program ends the search too, without a look at later folders. The Exec
        // program is not tested here; canRun() does that.
        if (!entry->tryExec.isEmpty() && !isProgramInstalled(entry->tryExec))
            return std::nullopt;
        return entry;
    }
    return std::nullopt;
}

std::optional<DesktopEntry> DesktopEntries::entry(const QString &id) const
{
    if (std::optional<DesktopEntry> direct = installed(id))
        return direct;
    // Entries in subfolders ("kde4/konsole.desktop" is "kde4-konsole").
    if (id.contains(u'-')) {
        // Each subfolder puts a "-" into the id, so ids without one are spared this scan of all
        // the folders.
        for (const DesktopEntry &e : applications()) {
            if (e.id == id)
                return e;
        }
    }
    return std::nullopt;
}

std::optional<DesktopEntry> DesktopEntries::entryForWindowClass(const QString &windowClass) const
{
    // An empty class would equal the startupWMClass of an entry that has none, and so pick an
    // unrelated application.
    if (windowClass.isEmpty())
        return std::nullopt;
    const QList<DesktopEntry> all = applications();
    for (const DesktopEntry &e : all) {
        if (e.startupWMClass.compare(windowClass, Qt::CaseInsensitive) == 0)
            return e;
    }
    // A second pass, not a second test in the first loop: a StartupWMClass match late in the list
    // must beat an id or Exec match early in it.
    for (const DesktopEntry &e : all) {
        if (e.id.compare(windowClass, Qt::CaseInsensitive) == 0
            || e.execProgram().compare(windowClass, Qt::CaseInsensitive) == 0)
            return e;
    }
    return std::nullopt;
}

QList<DesktopEntry> DesktopEntries::applications() const
{
    // Maps each id to the file that stands for it. The map's key order is what sorts the result by
    // id, and callers that take the first match rely on it.
    QMap<QString, QString> firstPath;
    for (const QString &folder : m_folders.data) {
        const QString root = folder + u"/applications"_s;
        QDirIterator it(root, { u"*.desktop"_s }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QString id = QDir(root).relativeFilePath(path);
            id.replace(u'/', u'-');
            id = withoutSuffix(id);
            // The id is taken before the file is read, so a hidden entry in the user's folder
            // still masks a visible one of the same id in a system folder.
            if (!firstPath.contains(id))
                firstPath.insert(id, path);
        }
    }
    QList<DesktopEntry> out;
    for (auto it = firstPath.cbegin(); it != firstPath.cend(); ++it) {
        std::optional<DesktopEntry> e = DesktopEntryFile::read(it.value(), it.key());
        if (e && !e->hidden && e->isApplication())
            out.append(std::move(*e));
    }
    return out;
}

bool DesktopEntries::isShownHere(const DesktopEntry &entry) const
{
    if (entry.noDisplay)
        return false;
    auto named = [this](const QStringList &list) {
        for (const QString &d : list) {
            if (m_folders.desktops.contains(d.toLower()))
                return true;
        }
        return false;
    };
    // OnlyShowIn must name a running desktop if it is present at all; with no desktop known, such
    // an entry is not shown. NotShowIn is tested afterwards, so a desktop named in both lists
    // hides the entry.
    if (!entry.onlyShowIn.isEmpty() && !named(entry.onlyShowIn))
        return false;
    return !named(entry.notShowIn);
}

std::optional<DesktopEntry> DesktopEntries::defaultApplication(const QString &mimeType) const
{
    // The files in the order the freedesktop association rules read them; the desktop's own ones first.
    QStringList files;
    // With the desktops "ubuntu" and "gnome", a folder adds ubuntu-mimeapps.list,
    // gnome-mimeapps.list and then mimeapps.list.
    auto addFolder = [this, &files](const QString &folder) {
        for (const QString &desktop : m_folders.desktops)
            files.append(folder + u'/' + desktop + u"-mimeapps.list"_s);
        files.append(folder + u"/mimeapps.list"_s);
    };
    for (const QString &folder : m_folders.config)
        addFolder(folder);
    for (const QString &folder : m_folders.data)
        addFolder(folder + u"/applications"_s);
    for (const QString &folder : m_folders.data)
        files.append(folder + u"/applications/defaults.list"_s);

    // Grows while the files are read: a file's removals are added after its own defaults were
    // tried, so they block defaults in later files but not in the same one.
    QStringList removed;
    for (const QString &file : files) {
        for (const QString &name : listValues(file, u"Default Applications", mimeType)) {
            const QString id = withoutSuffix(name);
            if (removed.contains(id))
                continue;
            // A default that is not installed is passed over, and the search goes on with the next
            // name or file.
            if (std::optional<DesktopEntry> e = entry(id))
                return e;
        }
        for (const QString &name : listValues(file, u"Removed Associations", mimeType))
            removed.append(withoutSuffix(name));
    }
    // Starts only when no file gave a usable default, so a default in the last file beats an added
    // association in the first.
    for (const QString &file : files) {
        for (const QString &name : listValues(file, u"Added Associations", mimeType)) {
            const QString id = withoutSuffix(name);
            if (std::optional<DesktopEntry> e = entry(id); e && !removed.contains(id))
                return e;
        }
    }
    // The last resort is what the applications claim for themselves; among several claimants the
    // lowest id wins.
    for (const DesktopEntry &e : applications()) {
        if (e.mimeTypes.contains(mimeType) && !removed.contains(e.id))
            return e;
    }
    return std::nullopt;
}

std::optional<DesktopEntry> DesktopEntries::defaultTerminal() const
{
    for (const QString &folder : m_folders.config) {
        const std::optional<QByteArray> list
            = RegularFile::read(folder + u"/xdg-terminals.list"_s, DesktopEntryFile::kMaxSize);
        if (!list)
            continue;
        for (const QByteArray &raw : list->split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            // Only the part before the first colon names the entry: "foo.desktop:new" looks up
            // "foo". A terminal that is not installed leads on to the next line, then to the next
            // folder.
            if (std::optional<DesktopEntry> e = entry(withoutSuffix(line.section(u':', 0, 0))))
                return e;
        }
    }
    // One scan serves both fallbacks below.
    const QList<DesktopEntry> all = applications();
    if (!m_folders.terminalAlternative.isEmpty()) {
        const QString program = QFileInfo(m_folders.terminalAlternative).fileName();
        for (const DesktopEntry &e : all) {
            if (e.hasCategory(u"TerminalEmulator") && e.execProgram() == program)
                return e;
        }
    }
    // Only this guess respects isShownHere(); a terminal named by the list or the alternative is
    // taken even when its entry is not shown on this desktop.
    for (const DesktopEntry &e : all) {
        if (e.hasCategory(u"TerminalEmulator") && isShownHere(e))
            return e;
    }
    return std::nullopt;
}

std::optional<DesktopEntry> DesktopEntries::firstWithCategories(
    const QStringList &categories, const QStringList &without, bool graphicalOnly) const
{
    for (const DesktopEntry &e : applications()) {
        if (!isShownHere(e) || (graphicalOnly && e.terminal))
            continue;
        if (std::any_of(without.cbegin(), without.cend(), [&e](const QString &c) { return e.hasCategory(c); }))
            continue;
        // With an empty category list this holds for every entry, so the first one that passed the
        // tests above is returned.
        if (std::all_of(categories.cbegin(), categories.cend(), [&e](const QString &c) { return e.hasCategory(c); }))
            return e;
    }
    return std::nullopt;
}

} // namespace tobrin::desktop

/*
 * Answers folder scans from a hash that maps each folder path to the files directly inside it. A
 * file's path is split at its last slash: the first part is the key, the rest is the name searched
 * for in that folder's list. Folders are not linked to their parents, so a subfolder does not
 * appear in its parent's list.
 */
#include "Tobrin/platform/sim/SimApplicationFolders.h"

namespace tobrin::sim {

namespace {

// "/apps/a.desktop" gives the folder "/apps" here and the name "a.desktop" below.
QString folderOf(const QString &path) { return path.section(u'/', 0, -2); }
QString nameOf(const QString &path) { return path.section(u'/', -1); }

} // namespace

std::optional<QStringList> SimApplicationFolders::list(const QString &folder) const
{
    const auto it = m_folders.constFind(folder);
    if (it == m_folders.cend() || m_unreadable.contains(folder))
        return std::nullopt;
    QStringList names;
    for (const File &file : *it)
        names.append(file.name);
    return names;
}

std::optional<DesktopEntry> SimApplicationFolders::read(const QString &path) const
{
    // The unreadable mark stops only list; a file in such a folder can still be read by its path.
    const auto it = m_folders.constFind(folderOf(path));
    if (it == m_folders.cend())
        return std::nullopt;
    for (const File &file : *it) {
        if (file.name == nameOf(path))
            return file.contents ? DesktopEntry::parse(*file.contents, {}, path, m_locale) : std::nullopt;
    }
    return std::nullopt;
}

bool SimApplicationFolders::exists(const QString &path) const
{
    if (m_folders.contains(path))
        return true;
    const auto it = m_folders.constFind(folderOf(path));
    if (it == m_folders.cend())
        return false;
    const QString name = nameOf(path);
    return std::any_of(it->cbegin(), it->cend(), [&name](const File &file) { return file.name == name; });
}

void SimApplicationFolders::addFile(const QString &path, const std::optional<QByteArray> &contents)
{
    QList<File> &files = m_folders[folderOf(path)];
    const QString name = nameOf(path);
    for (File &file : files) {
        if (file.name == name) {
            // A replaced file keeps its place in the listing order.
            file.contents = contents;
            return;
        }
    }
    files.append(File { .name = name, .contents = contents });
}

void SimApplicationFolders::addFolder(const QString &folder) { (void)m_folders[folder]; }

// The system and user folder paths and the locale stay as they were set.
void SimApplicationFolders::clear()
{
    m_folders.clear();
    m_unreadable.clear();
    m_missingPrograms.clear();
}

} // namespace tobrin::sim

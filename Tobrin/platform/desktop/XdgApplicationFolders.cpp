/*
 * Works out the applications folders and answers queries about them and their entries. The default
 * constructor takes the folders and the locale from the environment once, so later changes to the
 * variables have no effect, while list(), read() and exists() look at the disk on each call.
 */
#include "Tobrin/platform/desktop/XdgApplicationFolders.h"

#include "Tobrin/platform/desktop/DesktopEntries.h"
#include "Tobrin/platform/desktop/DesktopEntryFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::desktop {

XdgApplicationFolders::XdgApplicationFolders()
{
    QStringList data;
    for (const QString &folder : qEnvironmentVariable("XDG_DATA_DIRS").split(u':', Qt::SkipEmptyParts)) {
        // Relative entries are invalid and ignored, as the base directory rules say.
        if (QDir::isAbsolutePath(folder))
            data.append(QDir::cleanPath(folder));
    }
    // Applies to an unset or empty variable and also to one holding only relative entries.
    if (data.isEmpty())
        data = { u"/usr/local/share"_s, u"/usr/share"_s };
    // The variable's order is kept: "/opt/share/:/usr/share" becomes /opt/share/applications, then
    // /usr/share/applications.
    for (const QString &folder : std::as_const(data))
        m_system.append(folder + u"/applications"_s);
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    // An unset, empty or relative XDG_DATA_HOME is not absolute, so the folder under the home
    // directory is used.
    m_user = (QDir::isAbsolutePath(home) ? QDir::cleanPath(home) : QDir::homePath() + u"/.local/share"_s)
        + u"/applications"_s;
    m_locale = DesktopEntry::messagesLocale();
}

XdgApplicationFolders::XdgApplicationFolders(QStringList systemFolders, QString userFolder, QString posixLocale)
    : m_system(std::move(systemFolders))
    , m_user(std::move(userFolder))
    , m_locale(std::move(posixLocale))
{
}

std::optional<QStringList> XdgApplicationFolders::list(const QString &folder) const
{
    const QFileInfo info(folder);
    // None means the folder is missing or unreadable; a readable folder with nothing in it gives
    // an empty list.
    if (!info.isDir() || !info.isReadable())
        return std::nullopt;
    QStringList names;
    // Unsorted: the order the file system lists them.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        // Bare names without the folder, with hidden entries and subfolders among them.
        names.append(it.fileName());
    }
    return names;
}

std::optional<DesktopEntry> XdgApplicationFolders::read(const QString &path) const
{
    return DesktopEntryFile::read(path, {}, m_locale);
}

// Links are followed, so a dangling one counts as missing.
bool XdgApplicationFolders::exists(const QString &path) const { return QFileInfo::exists(path); }

bool XdgApplicationFolders::isProgramInstalled(const QString &program) const
{
    return DesktopEntries::isProgramInstalled(program);
}

} // namespace tobrin::desktop

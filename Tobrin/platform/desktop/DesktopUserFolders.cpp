/*
 * Looks up the desktop and home folders through Qt and tells whether a path's name is taken.
 */
#include "Tobrin/platform/desktop/DesktopUserFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tobrin::desktop {

std::optional<QString> DesktopUserFolders::desktop() const
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

bool DesktopUserFolders::exists(const QString &path) const
{
    // A dangling link still takes the name.
    const QFileInfo info(path);
    // QFileInfo::exists() follows links, so a link to a missing target needs the second test.
    return info.exists() || info.isSymLink();
}

QString DesktopUserFolders::home() const { return QDir::homePath(); }

} // namespace tobrin::desktop

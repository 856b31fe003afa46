#include "Tobrin/platform/desktop/DesktopProcessInfo.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tobrin::desktop {

QString DesktopProcessInfo::processName() const
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

QStringList DesktopProcessInfo::arguments() const { return QCoreApplication::arguments(); }

QString DesktopProcessInfo::bundlePath() const { return QCoreApplication::applicationFilePath(); }

std::optional<QString> DesktopProcessInfo::bundleIdentifier() const { return QStringLiteral("com.tobrin.app"); }

std::optional<QString> DesktopProcessInfo::bundleName() const
{
    // The application name the program gives itself at start; Qt falls back to the executable's name.
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

} // namespace tobrin::desktop

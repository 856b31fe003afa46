#include "Tobrin/platform/desktop/DesktopWorkspace.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace tobrin::desktop {

Workspace::ObserverId DesktopWorkspace::addActivationObserver(ActivationObserver observer)
{
    // Nothing here ever activates, so the observer is never called and need not be kept.
    Q_UNUSED(observer);
    return m_nextId++;
}

void DesktopWorkspace::removeActivationObserver(ObserverId id) { Q_UNUSED(id); }

namespace {

// A desktop entry's identifier: letters, digits, dots, hyphens and underscores, not starting with a dot, so it
// names one file inside the applications folders and nothing else.
bool isEntryIdentifier(const QString &identifier)
{
    if (identifier.isEmpty() || identifier.startsWith(u'.'))
        return false;
    for (const QChar c : identifier) {
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'.' && c != u'-' && c != u'_')
            return false;
    }
    return true;
}

// The absolute path of a desktop entry the URL names; empty when it names none.
QString desktopEntryPath(const QUrl &url)
{
    if (!url.isLocalFile())
        return {};
    const QFileInfo info(url.toLocalFile());
    if (info.suffix() != QStringLiteral("desktop") || !info.isFile())
        return {};
    return info.absoluteFilePath();
}

// The path is absolute, so it can never be read as an option.
bool launchDesktopEntry(const QString &absolutePath)
{
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty())
        return false;
    return QProcess::startDetached(gio, { QStringLiteral("launch"), absolutePath });
}

} // namespace

std::optional<QUrl> DesktopWorkspace::applicationURL(const QString &bundleIdentifier) const
{
    if (!isEntryIdentifier(bundleIdentifier))
        return std::nullopt;
    const QString path
        = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, bundleIdentifier + QStringLiteral(".desktop"));
    if (path.isEmpty())
        return std::nullopt;
    return QUrl::fromLocalFile(path);
}

bool DesktopWorkspace::openURL(const QUrl &url)
{
    // Like an application's file URL on other systems, a desktop entry's launches it rather than showing the file.
    if (const QString entry = desktopEntryPath(url); !entry.isEmpty())
        return launchDesktopEntry(entry);
    return QDesktopServices::openUrl(url);
}

bool DesktopWorkspace::openApplication(const QUrl &applicationURL)
{
    if (const QString entry = desktopEntryPath(applicationURL); !entry.isEmpty())
        return launchDesktopEntry(entry);
    if (applicationURL.isLocalFile()) {
        const QFileInfo info(applicationURL.toLocalFile());
        if (info.isFile() && info.isExecutable())
            return QProcess::startDetached(info.absoluteFilePath(), {});
    }
    return QDesktopServices::openUrl(applicationURL);
}

} // namespace tobrin::desktop

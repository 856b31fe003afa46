#include "Tobrin/platform/desktop/DesktopWorkspace.h"

#include "Tobrin/platform/desktop/BuiltInApplications.h"
#include "Tobrin/platform/desktop/DesktopEntryFile.h"
#include "Tobrin/platform/desktop/SettingsPanes.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::desktop {

DesktopWorkspace::DesktopWorkspace(DesktopEntries entries)
    : m_entries(std::move(entries))
{
}

Workspace::ObserverId DesktopWorkspace::addActivationObserver(ActivationObserver observer)
{
    // Nothing here ever activates, so the observer is never called and need not be kept.
    Q_UNUSED(observer);
    return m_nextId++;
}

void DesktopWorkspace::removeActivationObserver(ObserverId id) { Q_UNUSED(id); }

namespace {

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

// The launcher would start nothing and say nothing for an entry whose program is gone.
bool launchRunnableEntry(const QString &path)
{
    const std::optional<DesktopEntry> entry = DesktopEntryFile::read(path, {});
    return entry && DesktopEntries::canRun(*entry) && DesktopWorkspace::launchDesktopEntry(path);
}

} // namespace

bool DesktopWorkspace::launchDesktopEntry(const QString &absolutePath)
{
    // The path is absolute, so it can never be read as an option.
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty() || !QFileInfo(absolutePath).isAbsolute())
        return false;
    return QProcess::startDetached(gio, { QStringLiteral("launch"), absolutePath });
}

std::optional<QUrl> DesktopWorkspace::applicationURL(const QString &bundleIdentifier) const
{
    const std::optional<DesktopEntry> entry = BuiltInApplications::isBuiltIn(bundleIdentifier)
        ? BuiltInApplications(m_entries).standInFor(bundleIdentifier)
        : m_entries.entry(bundleIdentifier);
    if (!entry)
        return std::nullopt;
    return QUrl::fromLocalFile(entry->path);
}

bool DesktopWorkspace::hasWebBrowser(const QString &scheme) const
{
    if (m_entries.defaultApplication(u"x-scheme-handler/"_s + scheme))
        return true;
    // Where no entry claims the scheme, the opener falls back to these.
    if (!qEnvironmentVariable("BROWSER").isEmpty())
        return true;
    for (const QString &command : { u"x-www-browser"_s, u"www-browser"_s }) {
        if (!QStandardPaths::findExecutable(command).isEmpty())
            return true;
    }
    return false;
}

bool DesktopWorkspace::openURL(const QUrl &url)
{
    // Like an application's file URL on other systems, a desktop entry's launches it rather than showing the file.
    if (const QString entry = desktopEntryPath(url); !entry.isEmpty())
        return launchRunnableEntry(entry);
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        return false;
    // A system-settings pane opens in the desktop's own settings tool, where one is installed.
    if (url.scheme() == SettingsPanes::scheme)
        return SettingsPanes().open(url);
    if ((url.scheme() == u"http" || url.scheme() == u"https") && !hasWebBrowser(url.scheme()))
        return false;
    return QDesktopServices::openUrl(url);
}

bool DesktopWorkspace::openApplication(const QUrl &applicationURL)
{
    if (const QString entry = desktopEntryPath(applicationURL); !entry.isEmpty())
        return launchRunnableEntry(entry);
    if (applicationURL.isLocalFile()) {
        const QFileInfo info(applicationURL.toLocalFile());
        if (info.isFile() && info.isExecutable())
            return QProcess::startDetached(info.absoluteFilePath(), {});
        if (!info.exists())
            return false;
    }
    return QDesktopServices::openUrl(applicationURL);
}

bool DesktopWorkspace::isTerminalEmulator(const RunningApplication &application) const
{
    std::optional<DesktopEntry> entry = m_entries.entry(application.bundleIdentifier);
    // A window may name its application only by its class ("XTerm").
    if (!entry)
        entry = m_entries.entryForWindowClass(application.bundleIdentifier);
    if (!entry)
        entry = m_entries.entryForWindowClass(application.localizedName);
    return entry && entry->hasCategory(u"TerminalEmulator");
}

} // namespace tobrin::desktop

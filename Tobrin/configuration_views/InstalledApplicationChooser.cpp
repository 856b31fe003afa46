#include "Tobrin/configuration_views/InstalledApplicationChooser.h"

#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/platform/ApplicationFolders.h"
#include "Tobrin/platform/Scheduler.h"

#include <QDir>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

bool present(const auto &text) { return text && !text->isEmpty(); }

} // namespace

InstalledApplicationChooser::InstalledApplicationChooser(
    KeyProfile &profile, const ApplicationFolders &folders, Scheduler &scheduler, FKey key, QObject *parent)
    : QObject(parent)
    , m_profile(profile)
    , m_folders(folders)
    , m_scheduler(scheduler)
    , m_key(key)
{
}

void InstalledApplicationChooser::setKey(FKey key)
{
    if (key == m_key)
        return;
    m_key = key;
    Q_EMIT changed();
}

void InstalledApplicationChooser::loadSystemApps()
{
    // Set before the scan runs: one scan per chooser, even while the first still runs or found nothing.
    if (m_hasLoadedApps)
        return;
    m_hasLoadedApps = true;
    m_scheduler.background(
        [&folders = m_folders, &scheduler = m_scheduler, self = QPointer<InstalledApplicationChooser>(this)] {
            SearchableApplications apps(scanInstalledApplications(folders));
            scheduler.nextTurn([self, apps = std::move(apps)]() mutable {
                if (self)
                    self->setInstalledApps(std::move(apps));
            });
        });
}

void InstalledApplicationChooser::setInstalledApps(SearchableApplications apps)
{
    m_installedApps = std::move(apps);
    m_hasDeliveredApps = true;
    Q_EMIT changed();
}

void InstalledApplicationChooser::setAppSearchText(const QString &text)
{
    if (text == m_appSearchText)
        return;
    m_appSearchText = text;
    Q_EMIT changed();
}

QList<InstalledApplication> InstalledApplicationChooser::filteredInstalledApps() const
{
    // Every match scores the same, so the list keeps its order.
    return m_installedApps.matching(m_appSearchText, [](const QString &name, const QString &id, const QString &query) {
        return name.contains(query) || id.contains(query) ? 1 : 0;
    });
}

void InstalledApplicationChooser::setAppPickerPresented(bool presented)
{
    if (presented == m_isAppPickerPresented)
        return;
    m_isAppPickerPresented = presented;
    Q_EMIT changed();
}

QString InstalledApplicationChooser::browseFolder() const
{
    // A folder that does not exist would open the dialog in its parent with the missing name typed in.
    QStringList folders = m_folders.systemFolders();
    folders.append(m_folders.userFolder());
    for (const QString &folder : std::as_const(folders)) {
        if (!folder.isEmpty() && m_folders.exists(folder))
            return folder;
    }
    return QDir::homePath();
}

QString InstalledApplicationChooser::browseMessage() const
{
    return u"Choose an application to assign to "_s + rawValue(m_key);
}

QString InstalledApplicationChooser::idOfFile(const QString &path) const
{
    const QString clean = QDir::cleanPath(path);
    const QStringList folders = m_folders.systemFolders() << m_folders.userFolder();
    for (const QString &folder : folders) {
        const QString root = QDir::cleanPath(folder) + u'/';
        if (!folder.isEmpty() && clean.startsWith(root)) {
            QString relative = clean.mid(root.size());
            const qsizetype slash = relative.lastIndexOf(u'/');
            const QString id = DesktopEntry::idForFileName(relative.mid(slash + 1));
            if (id.isEmpty())
                return {};
            // Entries in subfolders are named with their folders ("kde4/konsole.desktop" is "kde4-konsole").
            return slash < 0 ? id : relative.left(slash).replace(u'/', u'-') + u'-' + id;
        }
    }
    return DesktopEntry::idForFileName(clean.section(u'/', -1));
}

void InstalledApplicationChooser::chooseApplicationFile(const QString &path)
{
    if (path.isEmpty())
        return;
    const std::optional<DesktopEntry> entry = m_folders.read(path);
    QString fileName = path.section(u'/', -1);
    if (fileName.endsWith(u".desktop"))
        fileName.chop(8);
    const QString id = entry ? idOfFile(path) : QString();

    ConfiguredAction config = m_profile.actionConfig(m_key);
    config.action = KeyAction::openApplication;
    config.customAppName = entry && entry->hasName ? entry->name : fileName;
    config.customAppBundleId = id;
    // No path is kept: the executor falls back to a stored path, and this file may lie outside the applications
    // folders.
    config.customAppPath = std::nullopt;
    m_profile.setConfig(config, m_key);
    setAppPickerPresented(false);
    Q_EMIT changed();
}

std::optional<QString> InstalledApplicationChooser::resolvedAppIcon(const ConfiguredAction &config) const
{
    // The first rule that gives an icon wins; an entry without an Icon key gives none.
    auto iconAt = [this](const QString &path) -> std::optional<QString> {
        const std::optional<DesktopEntry> entry = m_folders.read(path);
        if (entry && !entry->icon.isEmpty())
            return entry->icon;
        return std::nullopt;
    };
    if (config.customAppPath && m_folders.exists(*config.customAppPath)) {
        if (std::optional<QString> icon = iconAt(*config.customAppPath))
            return icon;
    }
    if (present(config.customAppBundleId)) {
        // The installed entry of the id, as the launcher finds it: the user's folder first, then the system's.
        for (const QString &folder : m_folders.lookupOrder()) {
            const QString path = folder + u'/' + *config.customAppBundleId + u".desktop"_s;
            if (!m_folders.exists(path))
                continue;
            if (std::optional<QString> icon = iconAt(path))
                return icon;
            break;
        }
    }
    for (const InstalledApplication &app : m_installedApps.apps()) {
        if ((present(config.customAppBundleId) && app.bundleId == *config.customAppBundleId)
            || (present(config.customAppName) && app.name == *config.customAppName))
            return app.icon.isEmpty() ? std::nullopt : std::optional<QString>(app.icon);
    }
    return std::nullopt;
}

} // namespace tobrin

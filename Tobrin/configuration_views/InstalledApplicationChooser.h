#pragma once

#include "Tobrin/model/ConfiguredAction.h"
#include "Tobrin/model/FKey.h"
#include "Tobrin/platform/SearchableApplications.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace tobrin {

class ApplicationFolders;
class KeyProfile;
class Scheduler;

// The action picker's chooser of an installed application: a list scanned once per picker off the main thread, the
// search text that narrows it, whether the open-application card holds it open, the file dialog's texts and what a
// chosen file stores, and the icon of a configured application. The picker owns it for as long as it is shown;
// selecting another key keeps its list, search text and open state.
class InstalledApplicationChooser : public QObject {
    Q_OBJECT
public:
    static constexpr QStringView browsePrompt = u"Select Application";
    static constexpr QStringView browseNameFilter = u"Desktop entries (*.desktop)";

    InstalledApplicationChooser(KeyProfile &profile, const ApplicationFolders &folders, Scheduler &scheduler, FKey key,
        QObject *parent = nullptr);

    // The picker's key, whose configuration a chosen file is stored in.
    FKey key() const { return m_key; }
    void setKey(FKey key);

    // Starts the scan unless this chooser started one before, also one that found nothing or still runs; the
    // list arrives later on the main thread.
    void loadSystemApps();
    bool hasLoadedApps() const { return m_hasLoadedApps; }
    // The scan has returned its list, even an empty one.
    bool hasDeliveredApps() const { return m_hasDeliveredApps; }
    const QList<InstalledApplication> &installedApps() const { return m_installedApps.apps(); }

    const QString &appSearchText() const { return m_appSearchText; }
    void setAppSearchText(const QString &text);
    // The scanned applications whose name or id contains the trimmed, lower-cased search text, in list order;
    // all of them for a blank text.
    QList<InstalledApplication> filteredInstalledApps() const;

    bool isAppPickerPresented() const { return m_isAppPickerPresented; }
    void setAppPickerPresented(bool presented);

    // Where the file dialog of "Browse..." opens: the first of the system's applications folders that exists, else
    // the user's own, else the home folder.
    QString browseFolder() const;
    // "Choose an application to assign to F5".
    QString browseMessage() const;
    // The dialog's choice: stores the file's application as the key's, by id only, never by the file's path, so a
    // key press launches the installed application of that id and never runs a file picked from an arbitrary
    // folder. Selects the open-application action and closes the list.
    void chooseApplicationFile(const QString &path);

    // The icon value for a configuration's application: that of the entry at its stored path when the file is
    // there, else of the installed entry of its id, else of the first scanned application with its id or name;
    // none when nothing gives one.
    std::optional<QString> resolvedAppIcon(const ConfiguredAction &config) const;

Q_SIGNALS:
    // The list, the search text, the open state or the key changed.
    void changed();

private:
    void setInstalledApps(SearchableApplications apps);
    // The id of an entry file: its path below an applications folder with "/" made "-", else its file name's id.
    QString idOfFile(const QString &path) const;

    KeyProfile &m_profile;
    const ApplicationFolders &m_folders;
    Scheduler &m_scheduler;
    FKey m_key;
    SearchableApplications m_installedApps;
    bool m_hasLoadedApps = false;
    bool m_hasDeliveredApps = false;
    QString m_appSearchText;
    bool m_isAppPickerPresented = false;
};

} // namespace tobrin

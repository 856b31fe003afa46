#pragma once

#include "Tobrin/model/AppProfile.h"
#include "Tobrin/platform/SearchableApplications.h"
#include "Tobrin/view_kit/Srgb.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace tobrin {

class ApplicationFolders;
class KeyProfile;
class Scheduler;

// What the sheet that adds an application profile shows and does: it scans the installed applications off the
// main thread, narrows them with a scored search, and adds the chosen one's profile to the store. It keeps nothing
// once closed; each showing builds a new presenter, which scans again.
class AddAppSheetPresenter : public QObject {
    Q_OBJECT
public:
    static constexpr QStringView title = u"Add Application Profile";
    static constexpr QStringView closeSymbol = u"xmark.circle.fill";
    static constexpr QStringView searchSymbol = u"magnifyingglass";
    static constexpr QStringView searchPlaceholder = u"Search installed applications...";
    static constexpr QStringView clearSymbol = u"xmark.circle.fill";
    static constexpr QStringView emptyTitle = u"No applications found";
    static constexpr QStringView clearSearchTitle = u"Clear Search";
    static constexpr QStringView rowSymbol = u"plus.circle.fill";
    // The icon name every profile added here carries.
    static constexpr QStringView profileIcon = AppProfile::applicationIcon;

    // Scores of the search, best first; a record that scores none of them is not shown.
    enum Score : int { exact = 1000, prefix = 600, wordPrefix = 450, nameContains = 300, idContains = 150 };

    AddAppSheetPresenter(
        KeyProfile &profile, const ApplicationFolders &folders, Scheduler &scheduler, QObject *parent = nullptr);

    // Starts a scan of the applications folders; its result replaces installedApps() on the main thread. Each call
    // starts another scan; the last to finish wins.
    void loadInstalledApps();
    const QList<InstalledApplication> &installedApps() const { return m_installedApps.apps(); }

    const QString &searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    // Empties the search (the field's clear button and "Clear Search").
    void clearSearch() { setSearchText({}); }
    // The search text, trimmed, is not empty.
    bool isSearching() const;
    // The field's clear button shows while the text is not empty, blanks included.
    bool showsClearButton() const { return !m_searchText.isEmpty(); }

    // The rows: every scanned application while not searching, else those that match, best score first, equal
    // scores by name ignoring case, then in scan order.
    QList<InstalledApplication> filteredApps() const;
    // The score of a record for a query already trimmed and lower-cased; 0 when it does not match.
    static int score(const InstalledApplication &record, const QString &query);
    // The same for a name and an id already lower-cased.
    static int scoreLowered(const QString &name, const QString &id, const QString &query);

    // The empty state replaces the list while a search matches nothing.
    bool showsEmptyState() const { return isSearching() && filteredApps().isEmpty(); }
    // "No installed apps match "text"." with the text as typed.
    QString emptyStateMessage() const;

    Srgb searchSymbolColour() const;
    Srgb searchBorderColour() const;

    // A click on a row: adds (or selects) the application's profile and closes the sheet.
    void choose(const InstalledApplication &record);
    // The header's close button.
    void close();

Q_SIGNALS:
    // The search text or the scanned list changed.
    void changed();
    void closeRequested();

private:
    void setInstalledApps(SearchableApplications apps);

    KeyProfile &m_profile;
    const ApplicationFolders &m_folders;
    Scheduler &m_scheduler;
    QString m_searchText;
    SearchableApplications m_installedApps;
};

} // namespace tobrin

/*
 * Supplies the rows, texts and colours of the sheet that adds an application profile.
 * loadInstalledApps() scans in the background and hands the list to setInstalledApps() on a later
 * turn, while setSearchText() stores the text as typed. Both emit changed(), after which the view
 * asks filteredApps() for the rows again. choose() and close() only request closing; whoever
 * listens to closeRequested() does it.
 */
#include "Tobrin/main_window/AddAppSheetPresenter.h"

#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/platform/ApplicationFolders.h"
#include "Tobrin/platform/Scheduler.h"
#include "Tobrin/view_kit/Palette.h"

#include <QPointer>
#include <QStringView>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

// A word is a run of letters, marks and digits.
bool isWordCharacter(char32_t c) { return QChar::isLetterOrNumber(c) || QChar::isMark(c); }

// Walks code points, not UTF-16 units, so a letter stored as a surrogate pair stays whole. "visual
// studio code" gives three words, and "stu" matches the second. A query with a space in it never
// matches here.
bool hasWordStartingWith(const QString &name, const QString &query)
{
    const QList<uint> codes = name.toUcs4();
    qsizetype start = 0;
    // Runs one step past the last code point, so a word that ends the name is tested too.
    for (qsizetype i = 0; i <= codes.size(); ++i) {
        if (i < codes.size() && isWordCharacter(codes.at(i)))
            continue;
        if (i > start) {
            const QString word
                = QString::fromUcs4(reinterpret_cast<const char32_t *>(codes.constData() + start), i - start);
            if (word.startsWith(query))
                return true;
        }
        start = i + 1;
    }
    return false;
}

} // namespace

AddAppSheetPresenter::AddAppSheetPresenter(
    KeyProfile &profile, const ApplicationFolders &folders, Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_profile(profile)
    , m_folders(folders)
    , m_scheduler(scheduler)
{
}

void AddAppSheetPresenter::loadInstalledApps()
{
    // The scan reads only the folders; the list crosses back to the main thread whole, and a sheet that has
    // closed meanwhile is left alone.
    m_scheduler.background(
        [&folders = m_folders, &scheduler = m_scheduler, self = QPointer<AddAppSheetPresenter>(this)] {
            // Uses the captured references and not the presenter, so the folders and the scheduler
            // must outlive the scan.
            SearchableApplications apps(scanInstalledApplications(folders));
            scheduler.nextTurn([self, apps = std::move(apps)]() mutable {
                if (self)
                    self->setInstalledApps(std::move(apps));
            });
        });
}

void AddAppSheetPresenter::setInstalledApps(SearchableApplications apps)
{
    m_installedApps = std::move(apps);
    Q_EMIT changed();
}

void AddAppSheetPresenter::setSearchText(const QString &text)
{
    // Compared untrimmed: added blanks leave the rows' query alone but still matter to
    // showsClearButton() and emptyStateMessage().
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT changed();
}

bool AddAppSheetPresenter::isSearching() const { return !m_searchText.trimmed().isEmpty(); }

int AddAppSheetPresenter::score(const InstalledApplication &record, const QString &query)
{
    return scoreLowered(record.name.toLower(), record.bundleId.toLower(), query);
}

// The first hit wins, so the tests run from the highest score down. For the query "code", the name
// "code" scores 1000, "codeblocks" 600, "visual studio code" 450 and "xcode" 300; a match in the
// id alone scores 150.
int AddAppSheetPresenter::scoreLowered(const QString &name, const QString &id, const QString &query)
{
    if (name == query)
        return exact;
    if (name.startsWith(query))
        return prefix;
    if (hasWordStartingWith(name, query))
        return wordPrefix;
    if (name.contains(query))
        return nameContains;
    if (id.contains(query))
        return idContains;
    return 0;
}

QList<InstalledApplication> AddAppSheetPresenter::filteredApps() const
{
    // The scan's list is already in name order (ignoring case, in the user's collation, ties in scan order), which
    // equal scores keep.
    return m_installedApps.matching(m_searchText, &AddAppSheetPresenter::scoreLowered);
}

QString AddAppSheetPresenter::emptyStateMessage() const
{
    return u"No installed apps match \""_s + m_searchText + u"\"."_s;
}

Srgb AddAppSheetPresenter::searchSymbolColour() const
{
    return isSearching() ? palette::mintTeal : palette::white.withOpacity(0.4);
}

Srgb AddAppSheetPresenter::searchBorderColour() const
{
    return isSearching() ? palette::mintTeal.withOpacity(0.45) : palette::white.withOpacity(0.08);
}

void AddAppSheetPresenter::choose(const InstalledApplication &record)
{
    m_profile.addAppProfile(record.name, record.bundleId, profileIcon.toString());
    Q_EMIT closeRequested();
}

void AddAppSheetPresenter::close() { Q_EMIT closeRequested(); }

} // namespace tobrin

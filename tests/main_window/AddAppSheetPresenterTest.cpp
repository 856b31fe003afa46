/*
 * Checks how the add-application sheet scores, searches, scans and adds installed applications.
 * The first test calls the scoring function alone; the others drive a presenter over simulated
 * application folders. A scan is requested with loadInstalledApps(), but its result arrives when
 * the simulated scheduler runs, so the order of those two calls matters. WatchedFolders wraps the
 * folders to record the thread that reads them.
 */
#include "Tobrin/main_window/AddAppSheetPresenter.h"

#include "common/ApplicationNames.h"
#include "common/ApplicationsWorld.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::test {
namespace {

TEST(AddAppSheetScore, FirstRuleThatHoldsGivesTheScore)
{
    struct Case {
        QString name;
        QString id;
        QString query;
        int score;
    };
    // The name decides before the identifier: the whole name gives 1000, its start 600, the start
    // of a later word 450 and any other place in it 300. A match in the identifier alone gives
    // 150. "safari" also occurs in com.apple.Safari but still scores 1000. A hyphen starts a new
    // word as a space does, and "éd" finds "Éditeur", so ignoring case covers accented letters
    // too.
    const Case cases[] = {
        { u"Safari"_s, u"com.apple.Safari"_s, u"safari"_s, 1000 },
        { u"Safari"_s, u"com.apple.Safari"_s, u"saf"_s, 600 },
        { u"Safari"_s, u"com.apple.Safari"_s, u"fari"_s, 300 },
        { u"Safari"_s, u"com.apple.Safari"_s, u"apple"_s, 150 },
        { u"Safari"_s, u"com.apple.Safari"_s, u"chrome"_s, 0 },
        { u"Visual Studio Code"_s, u"code"_s, u"studio"_s, 450 },
        { u"Visual Studio Code"_s, u"code"_s, u"dio"_s, 300 },
        // A query is one string: two words never match word by word.
        { u"Visual Studio Code"_s, u"code"_s, u"studio code"_s, 300 },
        { u"Data-Viewer"_s, u"dv"_s, u"viewer"_s, 450 },
        { u"Café Éditeur"_s, u"cafe"_s, u"éd"_s, 450 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString(c.name + u" / "_s + c.query).toStdString());
        EXPECT_EQ(AddAppSheetPresenter::score({ .name = c.name, .bundleId = c.id, .path = {}, .icon = {} }, c.query),
            c.score);
    }
}

class AddAppSheetPresenterTest : public ::testing::Test {
protected:
    // The identifier reaches the scan through the file name alone, for example org.stats.desktop,
    // since the entry's content is made from the name. Call it before the scan runs.
    void install(const QList<std::pair<QString, QString>> &apps)
    {
        for (const auto &[name, id] : apps)
            w.add(ApplicationsWorld::system, id + u".desktop"_s, ApplicationsWorld::entry(name));
    }
    // Declared before the presenter, which is built from its members and has to be destroyed
    // first.
    ApplicationsWorld w;
    AddAppSheetPresenter presenter { w.keyProfile, w.sys.applicationFolders, w.sys.scheduler };
};

TEST_F(AddAppSheetPresenterTest, SearchOrdersByScoreThenNameIgnoringCase)
{
    install({ { u"Safari"_s, u"com.apple.Safari"_s }, { u"Visual Studio Code"_s, u"com.visualstudio.code"_s },
        { u"Charts"_s, u"org.stats"_s }, { u"Sublime"_s, u"com.sublime"_s }, { u"base"_s, u"org.base.tool"_s } });
    presenter.loadInstalledApps();
    // The load only queues the scan; until the scheduler runs, the list is empty.
    w.sys.scheduler.runDue();

    struct Case {
        QString query;
        QStringList names;
    };
    // For "s", Safari and Sublime score 600, Visual Studio Code 450, base and Charts 300. Equal
    // scores fall back to the name without regard to case, which puts base before Charts. "org"
    // occurs in identifiers alone, so both of its matches score 150. Blanks around a query are
    // ignored, and a query of blanks lists everything.
    const Case cases[] = {
        { QString(), { u"base"_s, u"Charts"_s, u"Safari"_s, u"Sublime"_s, u"Visual Studio Code"_s } },
        { u"   "_s, { u"base"_s, u"Charts"_s, u"Safari"_s, u"Sublime"_s, u"Visual Studio Code"_s } },
        { u"s"_s, { u"Safari"_s, u"Sublime"_s, u"Visual Studio Code"_s, u"base"_s, u"Charts"_s } },
        { u" SAF "_s, { u"Safari"_s } },
        { u"org"_s, { u"base"_s, u"Charts"_s } },
        { u"nothing"_s, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        presenter.setSearchText(c.query);
        EXPECT_EQ(namesOf(presenter.filteredApps()), c.names);
        EXPECT_EQ(presenter.showsEmptyState(), c.names.isEmpty());
        // The clear button follows the raw text: three blanks filter nothing but can still be
        // cleared.
        EXPECT_EQ(presenter.showsClearButton(), !c.query.isEmpty());
    }
    // Relies on "nothing" being the last case, as the message quotes the current search text.
    EXPECT_EQ(presenter.emptyStateMessage(), u"No installed apps match \"nothing\"."_s);
}

// A stand-in for the folders that notes whether it was read on the main thread.
class WatchedFolders : public ApplicationFolders {
public:
    WatchedFolders(const ApplicationFolders &inner, const sim::SimScheduler &scheduler)
        : m_inner(inner)
        , m_scheduler(scheduler)
    {
    }
    QStringList systemFolders() const override { return m_inner.systemFolders(); }
    QString userFolder() const override { return m_inner.userFolder(); }
    std::optional<QStringList> list(const QString &folder) const override
    {
        // Once set, the flag stays set, so a single read on the main thread is enough to fail the
        // test however many follow elsewhere.
        readOnMain = readOnMain || !m_scheduler.isOffMainThread();
        ++lists;
        return m_inner.list(folder);
    }
    std::optional<DesktopEntry> read(const QString &path) const override
    {
        readOnMain = readOnMain || !m_scheduler.isOffMainThread();
        return m_inner.read(path);
    }
    bool exists(const QString &path) const override { return m_inner.exists(path); }
    bool isProgramInstalled(const QString &program) const override
    {
        readOnMain = readOnMain || !m_scheduler.isOffMainThread();
        return m_inner.isProgramInstalled(program);
    }

    // Mutable because the interface's methods are const. list(), read() and isProgramInstalled()
    // update the flag; exists() and the two folder getters pass straight through.
    mutable bool readOnMain = false;
    mutable int lists = 0;

private:
    // Held by reference, so the wrapped folders and the scheduler must outlive this object.
    const ApplicationFolders &m_inner;
    const sim::SimScheduler &m_scheduler;
};

TEST_F(AddAppSheetPresenterTest, ScansOffTheMainThreadAndASearchTypedBeforeItEndsFollowsTheResult)
{
    install({ { u"Safari"_s, u"com.apple.Safari"_s }, { u"Terminal"_s, u"org.gnome.Terminal"_s } });
    WatchedFolders folders(w.sys.applicationFolders, w.sys.scheduler);
    AddAppSheetPresenter sheet(w.keyProfile, folders, w.sys.scheduler);
    QSignalSpy changed(&sheet, &AddAppSheetPresenter::changed);

    sheet.loadInstalledApps();
    sheet.setSearchText(u"term"_s);
    // The scan has not run yet, so even a query that will match finds an empty list.
    EXPECT_TRUE(sheet.showsEmptyState());
    EXPECT_EQ(folders.lists, 0);

    w.sys.scheduler.runDue();
    EXPECT_GT(folders.lists, 0);
    EXPECT_FALSE(folders.readOnMain);
    EXPECT_EQ(namesOf(sheet.filteredApps()), QStringList { u"Terminal"_s });
    // Loading, typing and the arriving result together may announce two changes, so an extra
    // signal fails here.
    EXPECT_EQ(changed.count(), 2);

    // A sheet closed before its scan ends takes no result.
    auto closed = std::make_unique<AddAppSheetPresenter>(w.keyProfile, folders, w.sys.scheduler);
    closed->loadInstalledApps();
    closed.reset();
    // No expectation follows: the queued scan runs after its presenter is gone, and a result
    // delivered to the destroyed object would show as a crash or in a memory checker.
    w.sys.scheduler.runDue();
}

TEST_F(AddAppSheetPresenterTest, ChoosingAddsAndSelectsTheProfileAndCloses)
{
    QSignalSpy closes(&presenter, &AddAppSheetPresenter::closeRequested);
    const InstalledApplication xterm { .name = u"XTerm"_s, .bundleId = u"xterm"_s, .path = {}, .icon = {} };
    // Counted first because the world may start with profiles of its own; the checks below compare
    // against this number.
    const qsizetype before = w.keyProfile.availableProfiles().size();

    presenter.choose(xterm);
    EXPECT_EQ(w.keyProfile.currentProfile().bundleIdentifier(), u"xterm"_s);
    EXPECT_EQ(w.keyProfile.currentProfile().name(), u"XTerm"_s);
    EXPECT_EQ(w.keyProfile.currentProfile().iconName(), u"app.fill"_s);
    EXPECT_EQ(w.keyProfile.availableProfiles().size(), before + 1);

    // Choosing it again adds nothing, selects it, and still closes.
    w.keyProfile.setCurrentProfile(AppProfile::global());
    presenter.choose(xterm);
    EXPECT_EQ(w.keyProfile.availableProfiles().size(), before + 1);
    EXPECT_EQ(w.keyProfile.currentProfile().bundleIdentifier(), u"xterm"_s);
    // One request for each choice, including the one that added nothing.
    EXPECT_EQ(closes.count(), 2);
}

} // namespace
} // namespace tobrin::test

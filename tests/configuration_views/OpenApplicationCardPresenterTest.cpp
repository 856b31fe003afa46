#include "Tobrin/configuration_views/OpenApplicationCardPresenter.h"

#include "common/ApplicationsWorld.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::test {
namespace {

using W = ApplicationsWorld;

class OpenApplicationCardTest : public ::testing::Test {
protected:
    OpenApplicationCardTest()
    {
        w.add(W::system, u"com.apple.Safari.desktop"_s, W::entry(u"Safari"_s));
        w.add(W::system, u"xterm.desktop"_s, W::entry(u"XTerm"_s));
        // A file whose name makes no id is no installed application.
        w.add(W::system, u"no id.desktop"_s, W::entry(u"Loose"_s));
    }
    void store(const std::function<void(ConfiguredAction &)> &change)
    {
        ConfiguredAction c = w.keyProfile.actionConfig(FKey::f5);
        change(c);
        w.keyProfile.setConfig(c, FKey::f5);
    }
    QStringList chosenRows() const
    {
        QStringList names;
        for (const auto &row : card.rows()) {
            if (row.chosen)
                names.append(row.app.name);
        }
        return names;
    }

    W w;
    InstalledApplicationChooser chooser { w.keyProfile, w.sys.applicationFolders, w.sys.scheduler, FKey::f5 };
    OpenApplicationCardPresenter card { w.keyProfile, chooser };
};

TEST_F(OpenApplicationCardTest, FromNoApplicationToAChosenOneAndBack)
{
    EXPECT_FALSE(card.isSelected());
    EXPECT_FALSE(card.showsList());
    EXPECT_TRUE(card.showsSubtitle(true));
    EXPECT_FALSE(card.showsSubtitle(false));

    // Selecting it with no application opens the list and starts the scan; a spinner until it delivers.
    card.tapHeader();
    EXPECT_TRUE(card.isSelected());
    EXPECT_FALSE(card.showsSubtitle(true));
    EXPECT_TRUE(card.showsList());
    EXPECT_TRUE(chooser.hasLoadedApps());
    EXPECT_TRUE(card.showsSpinner());
    EXPECT_EQ(card.sentence(), u"Press F5 on your keyboard to instantly launch or switch to your application."_s);
    w.sys.scheduler.runDue();
    EXPECT_FALSE(card.showsSpinner());
    ASSERT_EQ(card.rows().size(), 2);

    chooser.setAppSearchText(u"term"_s);
    ASSERT_EQ(card.rows().size(), 1);
    card.chooseRow(card.rows().at(0).app);
    EXPECT_FALSE(card.showsList());
    EXPECT_EQ(chooser.appSearchText(), u"term"_s);
    EXPECT_TRUE(card.showsChosenApplication());
    EXPECT_EQ(card.chosenApplication().name, u"XTerm"_s);
    EXPECT_EQ(card.chosenApplication().detail, u"xterm"_s);
    EXPECT_EQ(card.chosenApplication().icon, u"icon-XTerm"_s);
    EXPECT_EQ(card.changeButton().title, u"Change"_s);
    ASSERT_TRUE(card.nameBadge());
    EXPECT_EQ(card.nameBadge()->text, u"XTerm"_s);
    EXPECT_EQ(card.sentence(), u"Press F5 on your keyboard to instantly launch or switch to XTerm."_s);
    const ConfiguredAction stored = w.keyProfile.actionConfig(FKey::f5);
    EXPECT_EQ(stored.customAppBundleId, u"xterm"_s);
    EXPECT_EQ(stored.customAppPath, u"/usr/share/applications/xterm.desktop"_s);

    // "Change" shows the list with the application marked; "Done" closes it and changes nothing.
    chooser.setAppSearchText({});
    card.toggleList();
    EXPECT_TRUE(card.showsList());
    EXPECT_EQ(card.changeButton().title, u"Done"_s);
    EXPECT_EQ(card.changeButton().symbol, u"chevron.up"_s);
    EXPECT_EQ(chosenRows(), QStringList { u"XTerm"_s });
    card.toggleList();
    EXPECT_FALSE(card.showsList());
    EXPECT_EQ(w.keyProfile.actionConfig(FKey::f5), stored);

    // Another action keeps the application; coming back shows it again, and the badge stays meanwhile.
    store([](ConfiguredAction &c) { c.action = KeyAction::calculator; });
    EXPECT_FALSE(card.isSelected());
    ASSERT_TRUE(card.nameBadge());
    card.tapHeader();
    EXPECT_EQ(card.chosenApplication().name, u"XTerm"_s);
    EXPECT_FALSE(card.showsList());
}

TEST_F(OpenApplicationCardTest, AnApplicationWithoutANameShowsNoRowAndTheHeaderOpensNoList)
{
    struct Case {
        const char *what;
        std::optional<QString> name;
    };
    for (const Case &c : { Case { "absent name", std::nullopt }, Case { "empty name", QString() } }) {
        SCOPED_TRACE(c.what);
        store([&c](ConfiguredAction &config) {
            config.action = KeyAction::calculator;
            config.customAppName = c.name;
            config.customAppPath = u"/usr/share/applications/xterm.desktop"_s;
        });
        card.tapHeader();
        EXPECT_TRUE(card.hasApplication());
        EXPECT_FALSE(card.showsChosenApplication());
        EXPECT_FALSE(card.nameBadge());
        EXPECT_FALSE(card.showsList());
        EXPECT_EQ(card.sentence(), u"Press F5 on your keyboard to instantly launch or switch to your application."_s);
    }
}

// A stored empty id (a file chosen through "Browse..." that makes none) marks no listed application, as every one
// has an id; the stored path still marks its own entry.
TEST_F(OpenApplicationCardTest, AStoredEmptyIdMarksOnlyTheEntryOfTheStoredPath)
{
    store([](ConfiguredAction &c) {
        c.action = KeyAction::openApplication;
        c.customAppName = u"Loose"_s;
        c.customAppBundleId = QString();
    });
    chooser.setAppPickerPresented(true);
    card.setOnScreen(true);
    w.sys.scheduler.runDue();
    EXPECT_EQ(chosenRows(), QStringList());
    store([](ConfiguredAction &c) { c.customAppPath = u"/usr/share/applications/xterm.desktop"_s; });
    EXPECT_EQ(chosenRows(), QStringList { u"XTerm"_s });
    EXPECT_EQ(card.rows().at(1).detail, u"xterm"_s);
}

// The list is ready whenever the card is on screen selected: shown so, or selected under it by a key switch or an
// edit, as after a restart with a key already bound to open an application; never while it is off screen.
TEST_F(OpenApplicationCardTest, TheScanStartsWheneverTheCardIsOnScreenSelected)
{
    card.setOnScreen(true);
    EXPECT_FALSE(chooser.hasLoadedApps());

    ConfiguredAction f6 = w.keyProfile.actionConfig(FKey::f6);
    f6.action = KeyAction::openApplication;
    w.keyProfile.setConfig(f6, FKey::f6);
    card.setOnScreen(false);
    chooser.setKey(FKey::f6);
    EXPECT_TRUE(card.isSelected());
    EXPECT_FALSE(chooser.hasLoadedApps());

    card.setOnScreen(true);
    EXPECT_TRUE(chooser.hasLoadedApps());
    EXPECT_TRUE(card.showsSpinner());
    w.sys.scheduler.runDue();
    EXPECT_FALSE(card.showsSpinner());
    EXPECT_EQ(card.rows().size(), 2);
}

TEST_F(OpenApplicationCardTest, AKeySwitchOnScreenStartsTheScan)
{
    card.setOnScreen(true);
    ConfiguredAction f6 = w.keyProfile.actionConfig(FKey::f6);
    f6.action = KeyAction::openApplication;
    w.keyProfile.setConfig(f6, FKey::f6);
    EXPECT_FALSE(chooser.hasLoadedApps());
    chooser.setKey(FKey::f6);
    EXPECT_TRUE(chooser.hasLoadedApps());
}

// A scan that finds nothing ends the spinner: an empty list, not a wait without end.
TEST(OpenApplicationCard, AScanThatFindsNothingEndsTheSpinner)
{
    ApplicationsWorld w;
    InstalledApplicationChooser chooser { w.keyProfile, w.sys.applicationFolders, w.sys.scheduler, FKey::f5 };
    OpenApplicationCardPresenter card { w.keyProfile, chooser };
    card.tapHeader();
    EXPECT_TRUE(card.showsSpinner());
    w.sys.scheduler.runDue();
    EXPECT_FALSE(card.showsSpinner());
    EXPECT_TRUE(card.rows().isEmpty());
}

} // namespace
} // namespace tobrin::test

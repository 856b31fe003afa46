/*
 * Checks the menu bar menu as a list of items and as a set of commands. A test builds an AppWorld,
 * picks entries by id with choose(), and then looks at the services behind the menu, at the trace
 * of the simulated system, or at the items read again. The helpers fetch items as copies, so an
 * entry has to be fetched anew after each change. No test here launches the app, since build()
 * alone gives a working menu.
 */
#include "AppWorld.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::test {
namespace {

// The entries without separators, in order.
QList<MenuItem> entries(const MenuBarExtraPresenter &menu)
{
    QList<MenuItem> out;
    for (const MenuItem &item : menu.items()) {
        if (item.kind != MenuItem::Kind::separator)
            out.append(item);
    }
    return out;
}

// Searches the top level only, so entries of a submenu are reached through the children of their
// parent. An unknown id records a failure and returns a default item, which lets the rest of the
// test go on.
MenuItem entry(const MenuBarExtraPresenter &menu, QStringView id)
{
    for (const MenuItem &item : menu.items()) {
        if (item.id == id)
            return item;
    }
    ADD_FAILURE() << "no entry " << id.toString().toStdString();
    return {};
}

// Counts only entries that are writes made through the preferences, so other function key entries
// in the trace do not disturb the number. Each comparison adds 0 or 1. The count runs from the
// start of the trace, which is why the tests below expect growing totals.
int standardModeWrites(const sim::SimTrace &trace)
{
    int writes = 0;
    for (const sim::TraceEntry &e : trace.ofKind(u"fnMode"_s))
        writes += e.fields.value(u"op"_s) == u"write"_s && e.fields.value(u"via"_s) == u"preferences"_s;
    return writes;
}

TEST(MenuBarExtraPresenter, NineEntriesInOrderWithSeparatorsBetweenGroups)
{
    AppWorld world;
    auto &menu = world.build().menu;
    QStringList layout;
    for (const MenuItem &item : menu.items())
        layout.append(item.kind == MenuItem::Kind::separator ? u"-"_s : item.text);
    EXPECT_EQ(layout,
        (QStringList { u"Open Tobrin Studio (⌥⌘K)"_s, u"-"_s, u"Open at Startup"_s, u"Startup & Dock Behavior"_s,
            u"-"_s, u"Master Tobrin: ON"_s, u"Function Keys (F1–F12): ON"_s, u"Other Custom Keys: ON"_s, u"-"_s,
            u"Restore Factory Apple Keyboard Defaults"_s, u"-"_s, u"Accessibility Settings..."_s, u"-"_s,
            u"Quit Tobrin"_s }));
    // The layout has 14 rows, 5 of them separators, which leaves 9 entries.
    EXPECT_EQ(entries(menu).size(), 9);

    const MenuItem submenu = entry(menu, MenuBarExtraPresenter::dockBehaviorId);
    // Has to hold before children 0 and 1 are read.
    ASSERT_EQ(submenu.children.size(), 2);
    EXPECT_EQ(submenu.children[0].text, u"Hide from Dock automatically"_s);
    EXPECT_TRUE(submenu.children[0].checked);
    EXPECT_EQ(submenu.children[1].text, u"Show in Dock"_s);
    EXPECT_FALSE(submenu.children[1].checked);
}

// The stored state of the three switches and the texts that their entries must show for it.
struct Switches {
    bool master, functionKeys, otherKeys;
    QString masterText, functionText, otherText;
};

TEST(MenuBarExtraPresenter, SwitchEntriesForEveryCombination)
{
    AppWorld world;
    auto &app = world.build();
    // A group entry says ON only when both its own switch and the master switch are on. With
    // master off and function keys on, the text is OFF although the stored value is still true.
    for (const Switches &c : {
             Switches { true, true, true, u"Master Tobrin: ON"_s, u"Function Keys (F1–F12): ON"_s,
                 u"Other Custom Keys: ON"_s },
             Switches { true, false, true, u"Master Tobrin: ON"_s, u"Function Keys (F1–F12): OFF"_s,
                 u"Other Custom Keys: ON"_s },
             Switches { true, true, false, u"Master Tobrin: ON"_s, u"Function Keys (F1–F12): ON"_s,
                 u"Other Custom Keys: OFF"_s },
             Switches { true, false, false, u"Master Tobrin: ON"_s, u"Function Keys (F1–F12): OFF"_s,
                 u"Other Custom Keys: OFF"_s },
             Switches { false, true, true, u"Master Tobrin: OFF (Apple Defaults)"_s, u"Function Keys (F1–F12): OFF"_s,
                 u"Other Custom Keys: OFF"_s },
             Switches { false, false, true, u"Master Tobrin: OFF (Apple Defaults)"_s, u"Function Keys (F1–F12): OFF"_s,
                 u"Other Custom Keys: OFF"_s },
         }) {
        SCOPED_TRACE(::testing::Message() << c.master << c.functionKeys << c.otherKeys);
        // One app serves all rows. Each row sets all three switches, so nothing is left over from
        // the row before.
        app.keyProfile.setInterceptionEnabled(c.master);
        app.keyProfile.setFunctionKeysEnabled(c.functionKeys);
        app.keyProfile.setOtherKeysEnabled(c.otherKeys);
        const MenuItem master = entry(app.menu, MenuBarExtraPresenter::masterId);
        const MenuItem functionKeys = entry(app.menu, MenuBarExtraPresenter::functionKeysId);
        const MenuItem otherKeys = entry(app.menu, MenuBarExtraPresenter::otherKeysId);
        EXPECT_EQ(master.text, c.masterText);
        EXPECT_EQ(master.checked, c.master);
        EXPECT_TRUE(master.enabled);
        EXPECT_EQ(functionKeys.text, c.functionText);
        EXPECT_EQ(otherKeys.text, c.otherText);
        // Checkmarks show each switch's own stored value, even while the master switch is off.
        EXPECT_EQ(functionKeys.checked, c.functionKeys);
        EXPECT_EQ(otherKeys.checked, c.otherKeys);
        // Whether a group entry can be chosen depends on the master switch alone, not on its own
        // value.
        EXPECT_EQ(functionKeys.enabled, c.master);
        EXPECT_EQ(otherKeys.enabled, c.master);
    }
}

TEST(MenuBarExtraPresenter, TurningMasterOrFunctionKeysOffRestoresTheStandardModeOtherKeysNever)
{
    AppWorld world;
    auto &app = world.build();
    auto &menu = app.menu;

    // The writes add up through this test: 1 after function keys go off, still 1 after they come
    // back on and after other keys go off and on, then 2 when master goes off.
    ASSERT_TRUE(menu.choose(u"functionKeys"_s));
    EXPECT_FALSE(app.keyProfile.isFunctionKeysEnabled());
    EXPECT_EQ(standardModeWrites(world.sys.trace), 1);
    ASSERT_TRUE(menu.choose(u"functionKeys"_s));
    EXPECT_EQ(entry(menu, MenuBarExtraPresenter::functionKeysId).text, u"Function Keys (F1–F12): ON"_s);
    EXPECT_EQ(standardModeWrites(world.sys.trace), 1); // turning on restores nothing

    ASSERT_TRUE(menu.choose(u"otherKeys"_s));
    ASSERT_TRUE(menu.choose(u"otherKeys"_s));
    EXPECT_TRUE(app.keyProfile.isOtherKeysEnabled());
    EXPECT_EQ(standardModeWrites(world.sys.trace), 1);

    ASSERT_TRUE(menu.choose(u"master"_s));
    EXPECT_FALSE(app.keyProfile.isInterceptionEnabled());
    EXPECT_EQ(standardModeWrites(world.sys.trace), 2);
    // While the master switch is off the two group entries cannot be chosen.
    EXPECT_FALSE(menu.choose(u"functionKeys"_s));
    EXPECT_FALSE(menu.choose(u"otherKeys"_s));
    // The refused choice must not have flipped the stored value behind the disabled entry.
    EXPECT_TRUE(app.keyProfile.isFunctionKeysEnabled());
}

TEST(MenuBarExtraPresenter, RestoreDefaultsTurnsOnlyTheMasterSwitchOffAndRestoresEachTime)
{
    AppWorld world;
    auto &app = world.build();
    // The second choice finds the master switch already off and still restores, which makes two
    // writes in total. The entry is a command and not a toggle, so choosing it again does not turn
    // master back on.
    ASSERT_TRUE(app.menu.choose(u"restoreDefaults"_s));
    ASSERT_TRUE(app.menu.choose(u"restoreDefaults"_s));
    EXPECT_FALSE(app.keyProfile.isInterceptionEnabled());
    EXPECT_TRUE(app.keyProfile.isFunctionKeysEnabled());
    EXPECT_TRUE(app.keyProfile.isOtherKeysEnabled());
    EXPECT_EQ(standardModeWrites(world.sys.trace), 2);
    const MenuItem functionKeys = entry(app.menu, MenuBarExtraPresenter::functionKeysId);
    // Checked, disabled and labelled OFF at once: the checkmark shows the stored value, while the
    // text and the enabled state take the master switch into account.
    EXPECT_TRUE(functionKeys.checked);
    EXPECT_FALSE(functionKeys.enabled);
    EXPECT_EQ(functionKeys.text, u"Function Keys (F1–F12): OFF"_s);
}

TEST(MenuBarExtraPresenter, OpenAtStartupShowsAndHidesTheDockSubmenu)
{
    AppWorld world;
    // Starts from the mode that is not the default, so the last two checks can tell a remembered
    // choice from one that fell back to the default while the submenu was hidden.
    world.sys.settings.setValue(u"Tobrin_StartupDockMode"_s, u"showInDock"_s);
    auto &app = world.build();
    QSignalSpy changed(&app.menu, &MenuBarExtraPresenter::changed);

    ASSERT_TRUE(app.menu.choose(u"openAtStartup"_s));
    EXPECT_FALSE(app.background.openAtStartup());
    EXPECT_FALSE(entry(app.menu, MenuBarExtraPresenter::openAtStartupId).checked);
    EXPECT_FALSE(entry(app.menu, MenuBarExtraPresenter::dockBehaviorId).visible);
    EXPECT_FALSE(app.menu.choose(u"dockMode.hideFromDock"_s)); // hidden with its submenu
    // At least one signal is required. The exact number is left open, since one choice may change
    // more than one thing the menu shows.
    EXPECT_GE(changed.count(), 1);

    ASSERT_TRUE(app.menu.choose(u"openAtStartup"_s));
    const MenuItem submenu = entry(app.menu, MenuBarExtraPresenter::dockBehaviorId);
    EXPECT_TRUE(submenu.visible);
    EXPECT_FALSE(submenu.children[0].checked);
    EXPECT_TRUE(submenu.children[1].checked);
}

TEST(MenuBarExtraPresenter, ChoosingTheCheckedDockModeStoresAndAppliesItAgain)
{
    AppWorld world;
    auto &app = world.build();
    // Removed after build(), while the manager already holds hideFromDock. If the key is back
    // afterwards, choosing the checked entry must have written it.
    world.sys.settings.remove(u"Tobrin_StartupDockMode"_s);
    QSignalSpy modeChanged(&app.background, &BackgroundModeManager::startupDockModeChanged);
    ASSERT_TRUE(app.menu.choose(u"dockMode.hideFromDock"_s));
    // The signal comes even though the mode is the same as before.
    EXPECT_EQ(modeChanged.count(), 1);
    EXPECT_EQ(world.sys.settings.value(u"Tobrin_StartupDockMode"_s), u"hideFromDock"_s);

    ASSERT_TRUE(app.menu.choose(u"dockMode.showInDock"_s));
    EXPECT_EQ(app.background.startupDockMode(), StartupDockMode::showInDock);
    // The new mode takes effect at once, without another launch.
    EXPECT_EQ(world.shell().activationPolicy(), ActivationPolicy::regular);
}

TEST(MenuBarExtraPresenter, CommandsReachTheirServices)
{
    AppWorld world;
    auto &app = world.build();
    EXPECT_FALSE(app.menu.choose(u"nothing"_s));
    EXPECT_FALSE(app.menu.choose(QString())); // separators cannot be chosen

    // Opening twice has to end with one window in the shell, so the second choice reuses what the
    // first brought up.
    ASSERT_TRUE(app.menu.choose(u"openStudio"_s));
    EXPECT_TRUE(app.background.isStudioWindowVisible());
    EXPECT_EQ(world.shell().windows().size(), 1);
    ASSERT_TRUE(app.menu.choose(u"openStudio"_s)); // already in front: the same window again
    EXPECT_EQ(world.shell().windows().size(), 1);

    ASSERT_TRUE(app.menu.choose(u"accessibilitySettings"_s));
    // Lets queued work run before the script list is read. The ASSERT after it guards constLast(),
    // which needs a list that is not empty.
    world.sys.scheduler.runDue();
    ASSERT_FALSE(world.sys.scripts.runs().isEmpty());
    EXPECT_EQ(world.sys.scripts.runs().constLast().source, AccessibilityHelper::openSettingsScript());
    EXPECT_FALSE(world.shell().isTerminated());
}

// Where the desktop has its own accessibility settings they open without the system's script; where it asks for
// no permission the menu says so instead of doing nothing.
TEST(MenuBarExtraPresenter, AccessibilitySettingsOfTheDesktop)
{
    // On both routes the desktop is asked exactly once and no script runs. They differ only in the
    // notice: opened gives none, notNeeded gives the one fixed text.
    for (const auto route : { AccessibilitySettings::opened, AccessibilitySettings::notNeeded }) {
        AppWorld world;
        auto &app = world.build();
        world.sys.accessibility.setSettingsRoute(route);
        QStringList notices;
        // The menu is also the context object, so the connection ends together with it at the end
        // of each round.
        QObject::connect(&app.menu, &MenuBarExtraPresenter::noticeRequested, &app.menu,
            [&](const QString &t) { notices.append(t); });
        ASSERT_TRUE(app.menu.choose(u"accessibilitySettings"_s));
        world.sys.scheduler.runDue();
        EXPECT_TRUE(world.sys.scripts.runs().isEmpty());
        EXPECT_EQ(world.sys.trace.ofKind(u"accessibilitySettings"_s).size(), 1);
        EXPECT_EQ(notices,
            route == AccessibilitySettings::notNeeded
                ? QStringList { MenuBarExtraPresenter::noPermissionNeededText.toString() }
                : QStringList {});
    }
}

} // namespace
} // namespace tobrin::test

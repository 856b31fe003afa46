/*
 * Tests the presenter behind the background settings sheet: its status line, switch cards, badges,
 * tabs and startup choices. Tests change state either through the presenter, as the sheet would,
 * or directly in the key profile, background manager and menu, then read back what the presenter
 * derives from it. Colours and texts are compared exactly. Simulated settings and a trace of
 * system calls show what reached the machine.
 */
#include "Tobrin/app/settings/BackgroundSettingsPresenter.h"

#include "Tobrin/model/Settings.h"
#include "Tobrin/view_kit/Palette.h"
#include "app/settings/SettingsWorld.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tobrin::test {
namespace {

using Card = BackgroundSettingsPresenter::Card;

// The presenter holds no switch state of its own in these tests: it is given the same app objects
// that the tests change directly. The declaration order matters, since app comes from world and
// presenter is built from app.
struct Fixture {
    AppWorld world;
    AppWorld::Objects &app = world.build();
    BackgroundSettingsPresenter presenter { app.keyProfile, app.background, app.fnKeyMode };

    // Writes to the key profile directly, so it can set the group switches even while the master
    // is off, which the presenter's setSwitch would ignore.
    void setSwitches(bool master, bool functionKeys, bool otherKeys)
    {
        app.keyProfile.setInterceptionEnabled(master);
        app.keyProfile.setFunctionKeysEnabled(functionKeys);
        app.keyProfile.setOtherKeysEnabled(otherKeys);
    }
    // Keeps the badges in the order shown, so comparisons check order as well as text.
    QStringList badgeTexts(Card card) const
    {
        QStringList out;
        for (const Badge &badge : presenter.card(card).badges)
            out.append(badge.text);
        return out;
    }
};

TEST(BackgroundSettingsPresenter, StatusDotAndSummaryFollowTheThreeSwitches)
{
    const Srgb gray = palette::systemGray.withOpacity(0.6);
    // With the master off, the group switches make no difference to the dot or the text. With it
    // on, one active group is enough for teal, and orange is left for the case where both are off.
    const struct {
        bool master, functionKeys, otherKeys;
        Srgb colour;
        QString text;
    } rows[] = {
        { false, true, true, gray, u"Tobrin Deactivated • Apple Factory Defaults Active"_s },
        { false, false, false, gray, u"Tobrin Deactivated • Apple Factory Defaults Active"_s },
        { false, true, false, gray, u"Tobrin Deactivated • Apple Factory Defaults Active"_s },
        { true, true, true, palette::mintTeal, u"All Custom Keys Active (F1–F12 + Other Keys)"_s },
        { true, true, false, palette::mintTeal, u"Function Keys (F1–F12) Active • Other Keys Deactivated"_s },
        { true, false, true, palette::mintTeal, u"Other Keys Active • Function Keys (F1–F12) Deactivated"_s },
        { true, false, false, palette::systemOrange, u"All Portions Deactivated • Apple Factory Defaults Active"_s },
    };
    // All rows share one fixture, so each also checks the change from the row before it.
    Fixture f;
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << row.master << row.functionKeys << row.otherKeys);
        f.setSwitches(row.master, row.functionKeys, row.otherKeys);
        EXPECT_EQ(f.presenter.statusIndicatorColor(), row.colour);
        EXPECT_EQ(f.presenter.statusSummaryText(), row.text);
    }
}

TEST(BackgroundSettingsPresenter, OnTheStartupTabTheTextFollowsTheDockModeAndTheDotTheSwitches)
{
    Fixture f;
    f.setSwitches(false, true, true);
    f.presenter.selectTab(SettingsTab::backgroundAndStartup);
    f.app.background.setStartupDockMode(StartupDockMode::hideFromDock);
    EXPECT_EQ(f.presenter.statusSummaryText(), u"Running in Background (Hidden from Dock)"_s);
    // The master is off, so the dot stays gray although the text on this tab speaks only of the
    // Dock.
    EXPECT_EQ(f.presenter.statusIndicatorColor(), palette::systemGray.withOpacity(0.6));
    f.app.background.setStartupDockMode(StartupDockMode::showInDock);
    EXPECT_EQ(f.presenter.statusSummaryText(), u"Standard Dock Mode Active"_s);
}

TEST(BackgroundSettingsPresenter, CardsAreActiveOnlyWithTheirSwitchAndTheMaster)
{
    // A group is active only when its own switch and the master are both on. In the last row both
    // groups are on but inactive because the master is off.
    const struct {
        bool master, functionKeys, otherKeys;
        bool masterActive, functionActive, otherActive;
    } rows[] = {
        { true, true, true, true, true, true },
        { true, false, true, true, false, true },
        { true, true, false, true, true, false },
        { false, true, true, false, false, false },
    };
    Fixture f;
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << row.master << row.functionKeys << row.otherKeys);
        f.setSwitches(row.master, row.functionKeys, row.otherKeys);
        const bool actives[] = { row.masterActive, row.functionActive, row.otherActive };
        for (const BackgroundSettingsPresenter::ToggleCard &card : f.presenter.cards()) {
            // The card's enumerator is used as an index, so the order of actives must match the
            // values of Card: master, function keys, other keys.
            const bool active = actives[static_cast<int>(card.card)];
            EXPECT_EQ(card.active, active);
            EXPECT_EQ(card.outline, active ? palette::mintTeal.withOpacity(0.35) : palette::white.withOpacity(0.08));
            EXPECT_EQ(card.discFill, active ? palette::mintTeal.withOpacity(0.18) : palette::white.withOpacity(0.05));
            EXPECT_EQ(card.symbolColour, active ? palette::mintTeal : palette::white.withOpacity(0.4));
            // A group switch shows its own value, and can be operated only while the master is on.
            EXPECT_EQ(card.switchEnabled, card.card == Card::master || row.master);
        }
        // This compares with the switch's own value, not with active: in the last row the card is
        // inactive, yet its switch still shows on.
        EXPECT_EQ(f.presenter.card(Card::functionKeys).switchOn, row.functionKeys);
        EXPECT_EQ(f.presenter.card(Card::master).symbol, row.master ? u"bolt.fill"_s : u"bolt.slash.fill"_s);
    }
}

TEST(BackgroundSettingsPresenter, BadgesShowTheMasterStateAndTheCountsOfTheProfileInTheEditor)
{
    Fixture f;
    // A fresh world starts with the master on and nothing customized, and the counts below build
    // on that.
    EXPECT_EQ(f.badgeTexts(Card::master), QStringList { u"MASTER ACTIVE"_s });
    EXPECT_EQ(f.badgeTexts(Card::functionKeys), QStringList { u"0 Customized"_s });
    const Badge none = f.presenter.card(Card::functionKeys).badges.first();
    EXPECT_EQ(none.foreground, palette::white.withOpacity(0.45));
    EXPECT_EQ(none.background, palette::white.withOpacity(0.06));

    // F5 counts as a function key, while Caps Lock and right Command count as other keys. The
    // second call leaves the first key customized, so the cards show 1 and 2.
    customize(f.app.keyProfile, { FKey::f5 });
    customize(f.app.keyProfile, { FKey::capsLock, FKey::rightCommand });
    const Badge one = f.presenter.card(Card::functionKeys).badges.first();
    EXPECT_EQ(one.text, u"1 Customized"_s);
    EXPECT_EQ(one.foreground, palette::mintTeal);
    EXPECT_EQ(one.background, palette::mintTeal.withOpacity(0.15));
    EXPECT_EQ(f.badgeTexts(Card::otherKeys), QStringList { u"2 Customized"_s });

    f.app.keyProfile.setInterceptionEnabled(false);
    EXPECT_EQ(f.badgeTexts(Card::master), QStringList { u"PAUSED"_s });
    EXPECT_EQ(f.presenter.card(Card::master).badges.first().foreground, palette::white.withOpacity(0.5));
    // The outer parentheses are needed because the preprocessor would take the comma inside the
    // braces as separating macro arguments. The count stays first and the master's warning is
    // added after it.
    EXPECT_EQ(f.badgeTexts(Card::functionKeys), (QStringList { u"1 Customized"_s, u"MASTER OFF"_s }));
    EXPECT_EQ(f.badgeTexts(Card::otherKeys), (QStringList { u"2 Customized"_s, u"MASTER OFF"_s }));
    EXPECT_EQ(f.presenter.card(Card::otherKeys).badges.last().foreground, palette::systemOrange);

    // The counts follow the profile open in the editor.
    f.app.keyProfile.setCurrentProfile(AppProfile::safari());
    // The customized keys belong to the profile that was open before, so the count for Safari's
    // profile is 0.
    EXPECT_EQ(f.badgeTexts(Card::functionKeys).first(), u"0 Customized"_s);
}

TEST(BackgroundSettingsPresenter, TurningTheMasterOrFunctionKeysOffRestoresTheSystemModeAndNothingElseDoes)
{
    // Only switching off the master or the function keys restores the system's mode, once each.
    // Switching anything on, or the other keys off, must add no restore.
    const struct {
        Card card;
        bool to;
        int restores;
    } rows[] = {
        { Card::master, false, 1 },
        { Card::master, true, 0 },
        { Card::functionKeys, false, 1 },
        { Card::functionKeys, true, 0 },
        { Card::otherKeys, false, 0 },
        { Card::otherKeys, true, 0 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(
            testing::Message() << BackgroundSettingsPresenter::cardId(row.card).toStdString() << " to " << row.to);
        // Each row gets a new fixture, so no switch position or trace entry carries over from the
        // row before.
        Fixture f;
        // The switch under test starts opposite to its target, so that setSwitch makes a real
        // change. The master starts on for the group rows, since a group switch cannot be operated
        // without it, and is turned over only when it is the one under test.
        f.setSwitches(true, !row.to, !row.to);
        if (row.card == Card::master)
            f.app.keyProfile.setInterceptionEnabled(!row.to);
        // Setting up may itself have restored the mode, so only restores after this point are
        // counted.
        const int before = restoreCount(f.world.sys.trace);
        f.presenter.setSwitch(row.card, row.to);
        EXPECT_EQ(restoreCount(f.world.sys.trace) - before, row.restores);
        EXPECT_EQ(f.presenter.card(row.card).switchOn, row.to);
    }
}

TEST(BackgroundSettingsPresenter, TheMasterLeavesTheGroupSwitchesAsTheyWereAndLocksThemWhileOff)
{
    Fixture f;
    // The groups start different from each other, off and on. The two calls made while the master
    // is off try to reverse both, and must have no effect, so the old values are still there once
    // the master is back on.
    f.setSwitches(true, false, true);
    f.presenter.setSwitch(Card::master, false);
    f.presenter.setSwitch(Card::otherKeys, false);
    f.presenter.setSwitch(Card::functionKeys, true);
    f.presenter.setSwitch(Card::master, true);
    EXPECT_FALSE(f.app.keyProfile.isFunctionKeysEnabled());
    EXPECT_TRUE(f.app.keyProfile.isOtherKeysEnabled());
    // The master's last value must also reach the stored settings, not just the profile in memory.
    EXPECT_EQ(f.world.sys.settings.value(setting::interceptionEnabled.key.toString()), QVariant(true));
}

TEST(BackgroundSettingsPresenter, EveryPresenterStartsOnTheKeyboardTab)
{
    Fixture f;
    QSignalSpy changed(&f.presenter, &BackgroundSettingsPresenter::changed);
    EXPECT_EQ(f.presenter.selectedTab(), SettingsTab::keyboardFlexibility);
    // Selecting the tab that is already open must not announce a change.
    f.presenter.selectTab(SettingsTab::keyboardFlexibility);
    EXPECT_EQ(changed.count(), 0);

    f.presenter.selectTab(SettingsTab::backgroundAndStartup);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(f.presenter.header().title, u"Background & Startup Settings"_s);
    EXPECT_EQ(f.presenter.header().symbol, u"powersleep"_s);
    EXPECT_TRUE(f.presenter.tabButtons().at(1).selected);
    EXPECT_EQ(f.presenter.tabButtons().at(1).fill, palette::mintTeal);

    // The sheet is built anew at each opening.
    BackgroundSettingsPresenter reopened(f.app.keyProfile, f.app.background, f.app.fnKeyMode);
    EXPECT_EQ(reopened.selectedTab(), SettingsTab::keyboardFlexibility);
    EXPECT_EQ(reopened.header().symbol, u"slider.horizontal.3"_s);
    EXPECT_EQ(reopened.header().title, u"Keyboard Flexibility & Controls"_s);
    EXPECT_EQ(
        reopened.header().subtitle, u"Activate or deactivate keyboard portions while preserving customizations"_s);
}

TEST(BackgroundSettingsPresenter, TheDockChoiceShowsOnlyWhileOpeningAtStartupWithOneModeSelected)
{
    Fixture f;
    // Switching off the opening at startup hides the Dock section and dims the card, and the
    // choice is stored at once.
    f.presenter.setOpenAtStartup(false);
    EXPECT_FALSE(f.presenter.showsDockBehaviorSection());
    EXPECT_EQ(f.presenter.startupCard().outline, palette::white.withOpacity(0.08));
    EXPECT_EQ(f.presenter.startupCard().symbolColour, palette::white.withOpacity(0.4));
    // The badge names the default, not the current value, so it reads the same with the switch off
    // and on.
    EXPECT_EQ(f.presenter.startupCard().badge.text, u"Default: ON"_s);
    EXPECT_EQ(f.world.sys.settings.value(setting::openAtStartup.key.toString()), QVariant(false));

    f.presenter.setOpenAtStartup(true);
    EXPECT_TRUE(f.presenter.showsDockBehaviorSection());
    EXPECT_EQ(f.presenter.startupCard().badge.text, u"Default: ON"_s);
    const auto modes = f.presenter.modeCards();
    ASSERT_EQ(modes.size(), 2);
    EXPECT_EQ(modes[0].title, u"Hide from Dock automatically"_s);
    EXPECT_EQ(modes[0].tag.text, u"Recommended"_s);
    EXPECT_EQ(modes[1].symbol, u"dock.rectangle"_s);
    // The flags add up as 0 or 1 each, so a sum of 1 means exactly one mode is selected, whichever
    // it is.
    EXPECT_EQ(modes[0].selected + modes[1].selected, 1);

    // Choosing the current mode stores it again.
    const StartupDockMode current = f.app.background.startupDockMode();
    // The spy watches the manager rather than the presenter, so a count of 1 shows that choosing
    // the mode already set still went through to it.
    QSignalSpy stored(&f.app.background, &BackgroundModeManager::startupDockModeChanged);
    f.presenter.chooseMode(current);
    EXPECT_EQ(stored.count(), 1);
    f.presenter.chooseMode(StartupDockMode::showInDock);
    EXPECT_TRUE(f.presenter.modeCards()[1].selected);
    EXPECT_EQ(f.presenter.modeCards()[1].outlineWidth, 1.5);
    EXPECT_FALSE(f.presenter.modeCards()[0].selected);
}

TEST(BackgroundSettingsPresenter, ChangesMadeElsewhereAreAnnounced)
{
    Fixture f;
    QSignalSpy changed(&f.presenter, &BackgroundSettingsPresenter::changed);
    // The menu acts on the same objects without going through the presenter. The master starts on,
    // so this entry turns it off.
    f.app.menu.choose(u"master"_s);
    // One action may set off several announcements, so the test asks for at least one and below
    // only that the count grew.
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(f.presenter.statusSummaryText(), u"Tobrin Deactivated • Apple Factory Defaults Active"_s);
    const int before = changed.count();
    f.app.menu.choose(u"dockMode.showInDock"_s);
    EXPECT_GT(changed.count(), before);
}

} // namespace
} // namespace tobrin::test

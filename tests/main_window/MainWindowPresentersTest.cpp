/*
 * Drives the main window's presenters over one simulated application and checks the texts,
 * symbols, colours and switch states they offer for display. The presenters in a Fixture are built
 * on shared profile, event tap, background and content objects, so a change made through one of
 * them can be read back through another. Rows, chips, cards and pills are fetched again after a
 * change, because the copies held in locals do not follow it. Where the engine's state matters,
 * accessibility trust is set before the event tap starts, and restores of the function key mode
 * are counted from the simulated system's trace.
 */
#include "MainWindowWorld.h"
#include "Tobrin/main_window/FooterPresenter.h"
#include "Tobrin/main_window/ProfileDockPresenter.h"
#include "Tobrin/main_window/QuickControlsPresenter.h"
#include "Tobrin/main_window/SettingsRowPresenter.h"
#include "Tobrin/main_window/StatusSectionPresenter.h"
#include "Tobrin/model/AppProfile.h"
#include "Tobrin/view_kit/Palette.h"
#include "app/settings/SettingsWorld.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::test {

namespace {

using Control = QuickControlsPresenter::Control;

// The presenters take objects owned by the base world, which is constructed before them and
// destroyed after them.
struct Fixture : MainWindowWorld {
    QuickControlsPresenter controls { app.keyProfile, app.eventTap.state(), app.fnKeyMode, app.background, tactile,
        content };
    StatusSectionPresenter status { app.keyProfile, app.eventTap.state(), app.statusLine };
    SettingsRowPresenter settingsRow { app.keyProfile, app.fnKeyMode, app.accessibility, content };
    FooterPresenter footer { battery, app.background, content, world.sys.workspace, app.statusLine };
    ProfileDockPresenter dock { app.keyProfile, content };
};

} // namespace

TEST(MainContentPresenter, KeySelectionTogglesAndSurvivesProfileSwitch)
{
    Fixture f;
    // F4 is selected from the start, so the first toggle clears the selection instead of setting
    // it.
    EXPECT_EQ(f.content.selection().key(), FKey::f4);
    QSignalSpy changed(&f.content.selection(), &KeySelection::changed);
    f.content.selection().toggle(FKey::f4);
    EXPECT_FALSE(f.content.selection().key());
    // Toggling a key that is not selected moves the selection to it, with no need to clear the old
    // one first.
    f.content.selection().toggle(FKey::f5);
    EXPECT_EQ(f.content.selection().key(), FKey::f5);
    f.content.selection().toggle(FKey::capsLock);
    EXPECT_EQ(f.content.selection().key(), FKey::capsLock);
    EXPECT_EQ(changed.count(), 3);

    // Neither a profile switch nor a sheet touches the selection.
    f.dock.choose(u"safari"_s);
    f.content.setShowAddAppSheet(true);
    f.content.setShowBackgroundSettings(true);
    EXPECT_EQ(f.content.selection().key(), FKey::capsLock);
    f.content.selection().clear();
    EXPECT_FALSE(f.content.selection().key());
    f.content.selection().clear();
    // Three toggles and the first clear make four. Clearing an empty selection is silent, and so
    // were the profile switch and the two sheets.
    EXPECT_EQ(changed.count(), 4);
}

TEST(QuickControlsPresenter, MasterSwitchFollowsTheSwitchAndTheEngine)
{
    struct Case {
        const char *name;
        bool trusted;
        bool master;
        QString text;
        // The dot needs both the switch and live taps, while text, stroke and tooltip follow the
        // switch alone. In the second case the dot is therefore grey although the stroke is still
        // teal.
        Srgb dot;
        bool glows;
        Srgb stroke;
        QString tooltip;
    };
    const Case cases[] = {
        { "on and live", true, true, u"Custom Keys"_s, palette::mintTeal, true, palette::mintTeal.withOpacity(0.35),
            u"Tobrin active: Custom keys trigger"_s },
        // Keys are not taken without the taps, whatever the switch says.
        { "on without taps", false, true, u"Custom Keys"_s, palette::systemGray.withOpacity(0.5), false,
            palette::mintTeal.withOpacity(0.35), u"Tobrin active: Custom keys trigger"_s },
        { "off", true, false, u"Apple Defaults"_s, palette::systemGray.withOpacity(0.5), false,
            palette::white.withOpacity(0.08), u"Tobrin off: Apple factory defaults active"_s },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case keeps taps started under one trust setting from carrying
        // over into the next.
        Fixture f;
        // Trust has to be in place before start(), since the case is about whether the taps come
        // up under it.
        f.world.sys.accessibility.setTrusted(c.trusted);
        f.app.eventTap.start();
        f.app.keyProfile.setInterceptionEnabled(c.master);
        const auto m = f.controls.masterSwitch();
        EXPECT_EQ(m.on, c.master);
        EXPECT_EQ(m.text, c.text);
        EXPECT_EQ(m.dotColour, c.dot);
        EXPECT_EQ(m.dotGlows, c.glows);
        EXPECT_EQ(m.stroke, c.stroke);
        EXPECT_EQ(m.tooltip, c.tooltip);
        // The chip for the master control has to give the same tooltip as the switch itself.
        EXPECT_EQ(f.controls.chip(Control::master).tooltip, c.tooltip);
    }
}

TEST(QuickControlsPresenter, TurningTheMasterOffRestoresTheFunctionKeyModeAndOnDoesNot)
{
    Fixture f;
    f.controls.setMaster(false);
    EXPECT_FALSE(f.app.keyProfile.isInterceptionEnabled());
    EXPECT_EQ(restoreCount(f.world.sys.trace), 1);
    f.controls.setMaster(true);
    EXPECT_TRUE(f.app.keyProfile.isInterceptionEnabled());
    // Still one, from switching off; switching on adds no restore.
    EXPECT_EQ(restoreCount(f.world.sys.trace), 1);
}

TEST(QuickControlsPresenter, BacklightAndSoundChips)
{
    Fixture f;
    QStringList texts;
    QStringList symbols;
    // Five steps are one more than the four levels, so the last one shows the cycle coming round
    // to 100% again.
    for (int i = 0; i < 5; ++i) {
        f.controls.cycleBacklight();
        const auto chip = f.controls.chip(Control::backlight);
        texts.append(chip.text);
        symbols.append(chip.symbol);
        EXPECT_EQ(chip.tooltip, u"Keyboard Backlight: "_s % chip.text % u" (Click to cycle)"_s);
    }
    EXPECT_EQ(texts, (QStringList { u"100%"_s, u"0%"_s, u"35%"_s, u"70%"_s, u"100%"_s }));
    // Index 1 is the 0% step, with the plain symbol; index 2 is 35%, where the filled one appears.
    EXPECT_EQ(symbols.at(1), u"light.recessed"_s);
    EXPECT_EQ(symbols.at(2), u"light.recessed.fill"_s);
    // Exactly 0.05 is still dark.
    f.tactile.setBacklightLevel(0.05);
    EXPECT_EQ(f.controls.chip(Control::backlight).symbolColour, palette::white.withOpacity(0.4));

    EXPECT_EQ(f.controls.chip(Control::sound).tooltip, u"Key Click Sound: Active (Click to Mute)"_s);
    f.controls.toggleSound();
    const auto muted = f.controls.chip(Control::sound);
    EXPECT_EQ(muted.symbol, u"speaker.slash.fill"_s);
    EXPECT_EQ(muted.tooltip, u"Key Click Sound: Muted (Click to Unmute)"_s);
}

TEST(QuickControlsPresenter, BackgroundModeTooltipNamesTheBehaviourOnlyWhileHiddenFromTheDock)
{
    Fixture f;
    f.app.background.setStartupDockMode(StartupDockMode::showInDock);
    // The behaviour is chosen while the Dock icon is shown, where the tooltip leaves it out.
    // Hiding the icon below brings it into the tooltip without setting it again.
    f.app.background.setBehavior(BackgroundBehavior::stealthLowPower);
    auto chip = f.controls.chip(Control::backgroundMode);
    EXPECT_EQ(chip.tooltip, u"Background Running Mode: Off (Standard Dock) • Click to configure"_s);
    EXPECT_EQ(chip.symbol, u"dock.rectangle"_s);

    f.app.background.setStartupDockMode(StartupDockMode::hideFromDock);
    chip = f.controls.chip(Control::backgroundMode);
    EXPECT_EQ(chip.tooltip, u"Background Running Mode: Silent Stealth & Ultra-Low Power • Click to configure"_s);
    EXPECT_EQ(chip.symbol, u"menubar.rectangle"_s);
    EXPECT_EQ(chip.stroke, palette::mintTeal.withOpacity(0.35));

    // Opening the settings is a flag on the shared content object; the presenter shows no window
    // of its own here.
    f.controls.openSettings();
    EXPECT_TRUE(f.content.showBackgroundSettings());
}

TEST(QuickControlsPresenter, ProfileResetIsEnabledOnlyWithSomethingToReset)
{
    Fixture f;
    auto reset = f.controls.chip(Control::resetProfile);
    // With no customized key there is nothing to reset; the chip is dimmed but its tooltip still
    // names the profile.
    EXPECT_FALSE(reset.enabled);
    EXPECT_EQ(reset.symbolColour, palette::white.withOpacity(0.22));
    EXPECT_EQ(reset.tooltip, u"Reset all function keys for All Applications to Apple defaults"_s);

    f.customize({ FKey::f1, FKey::capsLock });
    EXPECT_TRUE(f.controls.chip(Control::resetProfile).enabled);
    // Mappings belong to a profile. Safari has none, so the chip turns off again although two keys
    // remain customized for All Applications.
    f.dock.choose(u"safari"_s);
    reset = f.controls.chip(Control::resetProfile);
    EXPECT_FALSE(reset.enabled);
    EXPECT_EQ(reset.tooltip, u"Reset all function keys for Safari to Apple defaults"_s);

    f.dock.choose(u"global"_s);
    // Switched off before the reset so that the last check can tell whether a reset turns
    // interception back on.
    f.app.keyProfile.setInterceptionEnabled(false);
    f.controls.resetProfile();
    EXPECT_TRUE(f.app.keyProfile.currentMappings().empty());
    EXPECT_FALSE(f.controls.chip(Control::resetProfile).enabled);
    // The switches stay as they were.
    EXPECT_FALSE(f.app.keyProfile.isInterceptionEnabled());
}

TEST(StatusSectionPresenter, RowCountsPausedMarksAndEngineState)
{
    Fixture f;
    // The fourth item reports the engine, so the tap has to be running before the row is read.
    f.app.eventTap.start();
    auto row = f.status.row();
    // The checks below index up to 3, so a shorter row must stop the test here.
    ASSERT_EQ(row.size(), 4);
    EXPECT_EQ(row[0].text, u"0 customized for All Applications"_s);
    EXPECT_EQ(row[0].dotColour, palette::white.withOpacity(0.3));
    EXPECT_EQ(row[1].text, u"F1–F12: 0/12"_s);
    EXPECT_EQ(row[2].text, u"Other: 0/5"_s);
    EXPECT_EQ(row[3].text, u"Physical Interception Active"_s);
    EXPECT_EQ(row[3].dotColour, palette::mintTeal);

    // A zero count stays grey while paused; counts colour by the switch.
    f.app.keyProfile.setFunctionKeysEnabled(false);
    row = f.status.row();
    EXPECT_EQ(row[1].text, u"F1–F12: 0/12 (Paused)"_s);
    EXPECT_EQ(row[1].dotColour, palette::white.withOpacity(0.25));
    // Three of these ten keys lie in F1–F12. The other seven, Caps Lock, section and F13 to F17,
    // count as other keys, which gives 10, 3/12 and 7/5 below.
    f.customize({ FKey::f1, FKey::f2, FKey::f3, FKey::capsLock, FKey::section, FKey::f13, FKey::f14, FKey::f15,
        FKey::f16, FKey::f17 });
    row = f.status.row();
    EXPECT_EQ(row[0].text, u"10 customized for All Applications"_s);
    EXPECT_EQ(row[1].text, u"F1–F12: 3/12 (Paused)"_s);
    // Orange needs both a paused group and a count above zero: the same paused group was grey at
    // 0/12.
    EXPECT_EQ(row[1].dotColour, palette::systemOrange);
    EXPECT_EQ(row[1].textColour, palette::systemOrange.withOpacity(0.9));
    EXPECT_EQ(row[1].tooltip, u"Function keys (F1–F12) customization status: 3 customized of 12 available."_s);
    // More other keys than the fixed total can be bound.
    EXPECT_EQ(row[2].text, u"Other: 7/5"_s);
    // The other keys' own switch is still on, so their count is teal while the function keys'
    // count is orange.
    EXPECT_EQ(row[2].dotColour, palette::mintTeal);
    // The master switch plays no part here.
    f.app.keyProfile.setInterceptionEnabled(false);
    EXPECT_EQ(f.status.row()[2].text, u"Other: 7/5"_s);

    f.dock.choose(u"safari"_s);
    // The counts belong to the current profile, so the ten keys of All Applications do not appear
    // under Safari.
    EXPECT_EQ(f.status.row()[0].text, u"0 customized for Safari"_s);
}

TEST(StatusSectionPresenter, EngineWaitsWithoutTapsAndCapsuleFollowsTheStatusLine)
{
    Fixture f;
    f.world.sys.accessibility.setTrusted(false);
    f.app.eventTap.start();
    EXPECT_EQ(f.status.row()[3].text, u"Waiting for Authorization"_s);
    EXPECT_EQ(f.status.row()[3].dotColour, palette::systemOrange);

    // The capsule is optional: with no status text there is none, rather than an empty one.
    EXPECT_FALSE(f.status.capsule());
    QSignalSpy changed(&f.status, &StatusSectionPresenter::changed);
    f.app.statusLine.show(u"Pressed physical F5 → Executing Calculator"_s, 3.5);
    ASSERT_TRUE(f.status.capsule());
    EXPECT_EQ(f.status.capsule()->text, u"Pressed physical F5 → Executing Calculator"_s);
    EXPECT_EQ(f.status.capsule()->symbol, u"bolt.fill"_s);
    // The text was shown for 3.5 seconds; moving the simulated clock by 3.6 passes that end
    // without real waiting.
    f.world.sys.scheduler.advanceBy(3.6);
    EXPECT_FALSE(f.status.capsule());
    // At least one signal for the capsule appearing and one for it going. A lower bound leaves
    // room for further signals.
    EXPECT_GE(changed.count(), 2);
}

TEST(FooterPresenter, BackgroundTextsBatteryAndKeyboardLink)
{
    struct Case {
        StartupDockMode mode;
        BackgroundBehavior behavior;
        QString text;
        QString symbol;
    };
    // In the Dock the text is OFF whatever the behaviour, which is why the first case pairs it
    // with the strongest saving. Once hidden, the behaviour picks the text and the symbol stays
    // the same.
    const Case cases[] = {
        { StartupDockMode::showInDock, BackgroundBehavior::stealthLowPower, u"Background: OFF"_s, u"dock.rectangle"_s },
        { StartupDockMode::hideFromDock, BackgroundBehavior::menuBarOnly, u"Background: Default (Zero Power)"_s,
            u"bolt.shield.fill"_s },
        { StartupDockMode::hideFromDock, BackgroundBehavior::hideOnWindowClose, u"Background: Adaptive (Zero Power)"_s,
            u"bolt.shield.fill"_s },
        { StartupDockMode::hideFromDock, BackgroundBehavior::stealthLowPower,
            u"Background: Max Power Saving (Zero Power)"_s, u"bolt.shield.fill"_s },
    };
    // One fixture serves every case because each sets both the mode and the behaviour.
    Fixture f;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        f.app.background.setStartupDockMode(c.mode);
        f.app.background.setBehavior(c.behavior);
        EXPECT_EQ(f.footer.backgroundButton().text, c.text);
        EXPECT_EQ(f.footer.backgroundButton().symbol, c.symbol);
    }

    // Before any reading, and with no power source, the battery reader's defaults.
    EXPECT_EQ(f.footer.battery().text, u"100%"_s);
    EXPECT_EQ(f.footer.battery().symbol, u"battery.100"_s);

    f.footer.openKeyboardSettings();
    ASSERT_EQ(f.world.sys.workspace.openedURLs().size(), 1);
    EXPECT_EQ(f.world.sys.workspace.openedURLs().first().toString(),
        u"x-apple.systempreferences:com.apple.Keyboard-Settings.extension"_s);
    // A link that opens leaves the status line untouched; only the failure below is reported
    // there.
    EXPECT_TRUE(f.app.statusLine.text().isNull());
    // Where no settings tool opens the link, the status line says so as a failure.
    QSignalSpy failures(&f.app.statusLine, &StatusLine::failureShown);
    f.world.sys.workspace.setUnhandledScheme(u"x-apple.systempreferences"_s);
    f.footer.openKeyboardSettings();
    // Still the one link from the first call, so the refused attempt was not recorded as opened.
    EXPECT_EQ(f.world.sys.workspace.openedURLs().size(), 1);
    ASSERT_EQ(failures.count(), 1);
    EXPECT_EQ(failures.at(0).at(0).toString(), u"No keyboard settings tool installed"_s);
    f.footer.openBackgroundSettings();
    EXPECT_TRUE(f.content.showBackgroundSettings());
}

TEST(SettingsRowPresenter, BannerGroupCardsAndRestoreDefaults)
{
    {
        // Has a fixture of its own so that the trust changes stay out of the card checks, which
        // begin with a new world and a restore count of zero.
        Fixture f;
        f.world.sys.accessibility.setTrusted(false);
        f.app.eventTap.start();
        EXPECT_TRUE(f.content.showsPermissionBanner());
        QSignalSpy banner(&f.content, &MainContentPresenter::permissionBannerChanged);
        f.world.sys.accessibility.setTrusted(true);
        // The tap is started again once trust is granted, and the banner is expected to be gone
        // after that.
        f.app.eventTap.start();
        EXPECT_FALSE(f.content.showsPermissionBanner());
        EXPECT_GE(banner.count(), 1);
    }

    Fixture f;
    auto cards = f.settingsRow.groupCards();
    ASSERT_EQ(cards.size(), 2);
    EXPECT_TRUE(cards[0].lit);
    EXPECT_EQ(cards[0].stroke, palette::mintTeal.withOpacity(0.35));

    // With the master off both cards are unlit and their switches wait, while still showing their positions.
    f.app.keyProfile.setInterceptionEnabled(false);
    // Fetched again because the earlier list holds the cards as they were with the master on.
    cards = f.settingsRow.groupCards();
    for (const auto &card : cards) {
        EXPECT_FALSE(card.lit);
        EXPECT_TRUE(card.switchOn);
        EXPECT_FALSE(card.switchEnabled);
        EXPECT_EQ(card.fill, palette::white.withOpacity(0.02));
    }
    f.app.keyProfile.setInterceptionEnabled(true);

    f.settingsRow.setGroupSwitch(SettingsRowPresenter::Group::otherKeys, false);
    EXPECT_FALSE(f.app.keyProfile.isOtherKeysEnabled());
    // Switching the other keys off leaves the function key mode alone. Switching the function keys
    // off restores it once, and switching them on again adds nothing.
    EXPECT_EQ(restoreCount(f.world.sys.trace), 0);
    f.settingsRow.setGroupSwitch(SettingsRowPresenter::Group::functionKeys, false);
    EXPECT_EQ(restoreCount(f.world.sys.trace), 1);
    f.settingsRow.setGroupSwitch(SettingsRowPresenter::Group::functionKeys, true);
    EXPECT_EQ(restoreCount(f.world.sys.trace), 1);

    f.customize({ FKey::f2 });
    f.settingsRow.restoreDefaults();
    f.settingsRow.restoreDefaults();
    EXPECT_FALSE(f.app.keyProfile.isInterceptionEnabled());
    // One restore came from the group switch and one from each of the two calls, 1 + 2 = 3, so the
    // second call restores even though the master is already off.
    EXPECT_EQ(restoreCount(f.world.sys.trace), 3);
    // Group switches and mappings stay, so turning the master back on brings every binding back.
    EXPECT_TRUE(f.app.keyProfile.isFunctionKeysEnabled());
    EXPECT_EQ(f.app.keyProfile.currentMappings().size(), 1U);

    f.settingsRow.openSettings();
    EXPECT_TRUE(f.content.showBackgroundSettings());
}

TEST(ProfileDockPresenter, ActivePillIsNamedAndChoosingMovesIt)
{
    Fixture f;
    auto pills = f.dock.pills();
    // Five profiles exist before one is added, with All Applications in front.
    ASSERT_EQ(pills.size(), 5);
    EXPECT_TRUE(pills[0].active);
    EXPECT_TRUE(pills[0].showsName);
    EXPECT_EQ(pills[0].name, u"All Applications"_s);
    // Starts at 1 to pass over the active pill. The inactive ones hide their name, so the tooltip
    // has to supply it.
    for (qsizetype i = 1; i < pills.size(); ++i) {
        EXPECT_FALSE(pills[i].showsName);
        EXPECT_EQ(pills[i].symbolColour, palette::white.withOpacity(0.55));
        EXPECT_EQ(pills[i].tooltip, pills[i].name);
    }

    QSignalSpy changed(&f.dock, &ProfileDockPresenter::changed);
    f.dock.choose(u"safari"_s);
    pills = f.dock.pills();
    EXPECT_FALSE(pills[0].showsName);
    EXPECT_TRUE(pills[1].active);
    EXPECT_EQ(pills[1].symbolColour, palette::mintTeal);
    EXPECT_GE(changed.count(), 1);
    // An unknown identifier changes nothing: Safari stays the current profile.
    f.dock.choose(u"no-such-profile"_s);
    EXPECT_EQ(f.app.keyProfile.currentProfile().id(), u"safari"_s);

    f.dock.add();
    EXPECT_TRUE(f.content.showAddAppSheet());
    // Adding a profile also makes it current, so the sixth pill is both the last and the active
    // one.
    f.app.keyProfile.addAppProfile(u"Text Editor"_s, u"org.example.editor"_s, u"app"_s);
    pills = f.dock.pills();
    ASSERT_EQ(pills.size(), 6);
    EXPECT_TRUE(pills.last().active);
}

} // namespace tobrin::test

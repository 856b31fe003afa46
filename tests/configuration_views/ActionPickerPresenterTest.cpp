/*
 * Checks the presenter behind the action picker without any widgets: the texts, colours, sections
 * and search results it offers, and what its commands do to the profile and the usage statistics.
 * Tests call a command such as selectAction(), setSearchText() or test(), then ask the presenter
 * for fresh values, since sections, header and banner are returned as snapshots. Time is
 * simulated: messages clear, failed saves are retried and uses grow older only when a test
 * advances the scheduler. Saved state is checked apart from the state in memory, through the
 * contents of the mappings file.
 */
#include "Tobrin/configuration_views/ActionPickerPresenter.h"

#include "Tobrin/model/ActionSearch.h"
#include "Tobrin/view_kit/Palette.h"
#include "configuration_views/PickerWorld.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::test {
namespace {

// The base class supplies the profile, statistics, executor and simulated system, and is complete
// before the picker that refers to them is built. Tests start on F4 unless they call setKey() or
// build a picker of their own.
struct PickerFixture : PickerWorld {
    ActionPickerPresenter picker { profile, usage, executor, executor, sys.scheduler, FKey::f4 };

    QList<KeyAction> actionsOf(const QList<ActionPickerPresenter::Entry> &entries) const
    {
        QList<KeyAction> out;
        for (const auto &entry : entries)
            out.append(entry.action);
        return out;
    }
    // Keeps duplicates on purpose: an action listed in two sections comes back twice, which lets a
    // test see that both copies are selected. With `withTestButton` set, selected entries that
    // show no test button are left out.
    QList<KeyAction> selectedIn(const QList<ActionPickerPresenter::Section> &sections, bool withTestButton) const
    {
        QList<KeyAction> out;
        for (const auto &section : sections) {
            for (const auto &entry : section.entries) {
                if (entry.selected && (!withTestButton || entry.showsTestButton))
                    out.append(entry.action);
            }
        }
        return out;
    }
};

TEST(ActionPickerPresenter, SectionsListEveryConfigurableActionOnceBelowTheFrequentlyUsedOnes)
{
    PickerFixture f;
    const auto sections = f.picker.sections();
    ASSERT_EQ(sections.size(), 5);
    QStringList titles;
    QList<qsizetype> counts;
    QList<KeyAction> offered;
    for (const auto &section : sections) {
        titles.append(section.title);
        counts.append(section.entries.size());
        EXPECT_TRUE(section.expanded);
        EXPECT_EQ(section.chevron, u"chevron.up"_s);
        // The frequently used section repeats actions that also have a place in another section,
        // so counting it would break the once-only check below.
        if (section.section != PickerSection::frequentlyUsed)
            offered += f.actionsOf(section.entries);
    }
    EXPECT_EQ(titles,
        QStringList({ u"FREQUENTLY USED"_s, u"RECOMMENDED"_s, u"WINDOW MANAGEMENT"_s, u"SMART ACTIONS & TEXT"_s,
            u"OTHER ACTIONS"_s }));
    // Without the first section this makes 7 + 4 + 8 + 43 = 62 entries on offer.
    EXPECT_EQ(counts, QList<qsizetype>({ 5, 7, 4, 8, 43 }));
    // Sorting removes the influence of section order. Comparing the whole ranges then catches a
    // missing action as well as one offered twice, and relies on the configurable actions being
    // listed in ascending order.
    std::ranges::sort(offered);
    const auto configurable = allConfigurableActions();
    EXPECT_TRUE(std::ranges::equal(offered, configurable));

    // The fresh statistics' seeds, most used first; forceQuit is a card in "OTHER ACTIONS".
    EXPECT_EQ(f.actionsOf(sections.at(0).entries),
        QList<KeyAction>({ KeyAction::screenCapture, KeyAction::toggleMicMute, KeyAction::keyboardShortcut,
            KeyAction::snapWindowLeft, KeyAction::textSnippet }));
    EXPECT_EQ(f.picker.entry(KeyAction::forceQuit).card, OptionCard::forceQuit);
    EXPECT_EQ(f.picker.entry(KeyAction::aiAssistant).badge->text, u"AI"_s);
    EXPECT_EQ(f.picker.entry(KeyAction::aiAssistant).badge->background, palette::mintTeal);
    EXPECT_EQ(f.picker.entry(KeyAction::showActionsRing).badge->background, palette::systemGreen);
}

TEST(ActionPickerPresenter, FrequentlyUsedFollowsUsesAndTheChosenFilter)
{
    // Thirty uses put Notes ahead of the seeded counts, while the single use of Calculator comes a
    // minute later. The two filters must therefore disagree about which action is first.
    PickerFixture f;
    for (int i = 0; i < 30; ++i)
        f.usage.recordUsage(KeyAction::notes);
    // Moves the clock on so that Calculator's use is clearly later than the last use of Notes.
    f.sys.scheduler.advanceBy(60.0);
    f.usage.recordUsage(KeyAction::calculator);
    auto frequent = f.picker.section(PickerSection::frequentlyUsed);
    EXPECT_EQ(frequent.entries.at(0).action, KeyAction::notes);
    ASSERT_EQ(frequent.chips.size(), 2);
    EXPECT_TRUE(frequent.chips.at(0).chosen);
    EXPECT_EQ(frequent.chips.at(0).label, u"Frequent"_s);

    QSignalSpy changed(&f.picker, &ActionPickerPresenter::changed);
    f.picker.chooseFilter(ActionUsageFilter::recentlyUsed);
    EXPECT_GE(changed.count(), 1);
    // The earlier value is a copy and does not follow the filter, so the section is fetched again.
    frequent = f.picker.section(PickerSection::frequentlyUsed);
    EXPECT_EQ(frequent.title, u"RECENTLY USED"_s);
    EXPECT_EQ(frequent.entries.at(0).action, KeyAction::calculator);
    EXPECT_EQ(frequent.entries.at(1).action, KeyAction::notes);
    EXPECT_TRUE(frequent.chips.at(1).chosen);
    EXPECT_EQ(frequent.chips.at(1).text, palette::mintTeal);

    // Collapsed, the chips stay.
    f.picker.toggleSection(PickerSection::frequentlyUsed);
    frequent = f.picker.section(PickerSection::frequentlyUsed);
    EXPECT_FALSE(frequent.expanded);
    EXPECT_EQ(frequent.chevron, u"chevron.down"_s);
    EXPECT_EQ(frequent.chips.size(), 2);
}

TEST(ActionPickerPresenter, TheKeysCurrentActionIsSelectedWhereverItIsListed)
{
    PickerFixture f;
    // F4 is not customized: its default, Spotlight, is selected with a test button.
    EXPECT_EQ(f.selectedIn(f.picker.sections(), true), QList<KeyAction>({ KeyAction::spotlight }));

    // Caps Lock's default is not offered: nothing is selected.
    f.picker.setKey(FKey::capsLock);
    EXPECT_TRUE(f.selectedIn(f.picker.sections(), false).isEmpty());

    // Listed twice (frequently used and its own section): both copies selected, both with a test button.
    f.picker.selectAction(KeyAction::toggleMicMute);
    EXPECT_EQ(f.selectedIn(f.picker.sections(), true),
        QList<KeyAction>({ KeyAction::toggleMicMute, KeyAction::toggleMicMute }));
    // The keyboard-shortcut card tests through its recorder, not the panel's button.
    f.picker.selectAction(KeyAction::keyboardShortcut);
    // Two copies are selected because the keyboard shortcut is among the seeded frequent actions
    // and also sits in its own section.
    EXPECT_EQ(f.selectedIn(f.picker.sections(), false).size(), 2);
    EXPECT_TRUE(f.selectedIn(f.picker.sections(), true).isEmpty());
}

TEST(ActionPickerPresenter, HeaderAndBannerFollowTheKeyAndItsSwitches)
{
    // One key with its switches and the texts expected for it. In these cases a badge appears when
    // master or the key's own group is off, and it names the key's group even if master is the
    // cause. Orange and the paused text need a customized key as well: plain F5 with its group off
    // gets the badge but keeps mint and the invitation to choose.
    struct Case {
        const char *name;
        FKey key;
        bool customize;
        bool master;
        bool functionKeys;
        bool otherKeys;
        QString paused; // empty: no badge
        QString firstLine;
        QString secondLine;
        Srgb tint;
    };
    const QString plain = u"Customizable Key (Default Apple Behavior)"_s;
    const QString choose = u"Choose any action below to customize (turns key Mint Teal)"_s;
    const QString active = u"Keycap turns Mint Teal on keyboard studio"_s;
    const QString paused = u"Portion paused in settings • Saved configuration preserved"_s;
    const Case cases[] = {
        { "plain key, all on", FKey::f5, false, true, true, true, {}, plain, choose, palette::mintTeal },
        { "plain key, its group off", FKey::f5, false, true, false, true, u"F1–F12 Off"_s, plain, choose,
            palette::mintTeal },
        { "customized, active", FKey::f5, true, true, true, true, {}, u"Customized • Calculator"_s, active,
            palette::mintTeal },
        { "customized, master off", FKey::f5, true, false, true, true, u"F1–F12 Off"_s, u"Customized • Calculator"_s,
            paused, palette::systemOrange },
        { "other key, master off", FKey::capsLock, true, false, true, true, u"Other Off"_s,
            u"Customized • Calculator"_s, paused, palette::systemOrange },
        { "other key, function keys off", FKey::rightCommand, true, true, false, true, {}, u"Customized • Calculator"_s,
            active, palette::mintTeal },
        { "other key, its group off", FKey::fnGlobe, false, true, true, false, u"Other Off"_s, plain, choose,
            palette::mintTeal },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case keeps switches and customizations from carrying over to the
        // next one.
        PickerWorld w;
        w.profile.setInterceptionEnabled(c.master);
        w.profile.setFunctionKeysEnabled(c.functionKeys);
        w.profile.setOtherKeysEnabled(c.otherKeys);
        if (c.customize)
            w.profile.setAction(KeyAction::calculator, c.key);
        ActionPickerPresenter picker(w.profile, w.usage, w.executor, w.executor, w.sys.scheduler, c.key);
        const auto header = picker.header();
        EXPECT_EQ(header.title, u"Actions"_s);
        EXPECT_EQ(header.keyChip.text, displayName(c.key));
        // A missing badge is turned into an empty string, which matches the empty `paused` of the
        // table.
        EXPECT_EQ(header.pausedBadge ? header.pausedBadge->text : QString(), c.paused);
        const auto banner = picker.banner();
        EXPECT_EQ(banner.firstLine, c.firstLine);
        EXPECT_EQ(banner.secondLine, c.secondLine);
        EXPECT_EQ(banner.dotFilled, c.customize);
        // The dot may be drawn partly transparent; setting full opacity leaves only its colour to
        // compare.
        EXPECT_EQ(banner.dot.withOpacity(1.0), c.tint);
        // Reset depends on the customization alone, so it stays enabled while the key is paused.
        EXPECT_EQ(picker.resetButton().enabled, c.customize);
    }
}

// A paused key's texts say its configuration is saved only while the mappings file holds it: an edit on a full
// disk changes them, and the retry that saves it changes them back.
TEST(ActionPickerPresenter, APausedKeySaysSavedOnlyWhileItsConfigurationIs)
{
    PickerWorld w;
    w.profile.setAction(KeyAction::calculator, FKey::f5);
    // F5 belongs to the function keys, so this pauses it while master stays on.
    w.profile.setFunctionKeysEnabled(false);
    ActionPickerPresenter picker(w.profile, w.usage, w.executor, w.executor, w.sys.scheduler, FKey::f5);
    QSignalSpy changed(&picker, &ActionPickerPresenter::changed);
    EXPECT_EQ(picker.banner().secondLine, u"Portion paused in settings • Saved configuration preserved"_s);
    EXPECT_TRUE(picker.header().pausedHelp.contains(u"safely saved"_s));

    // The failure has to be switched on before the edit, so that the edit changes the record in
    // memory but not the file.
    w.sys.dataFolder.setWritesFail(true);
    w.profile.setAction(KeyAction::notes, FKey::f5);
    EXPECT_EQ(picker.banner().secondLine, u"Portion paused in settings • Configuration not saved yet"_s);
    EXPECT_FALSE(picker.header().pausedHelp.contains(u"safely saved"_s));
    EXPECT_TRUE(picker.header().pausedHelp.contains(u"not saved yet"_s));

    w.sys.dataFolder.setWritesFail(false);
    // Drops the signals caused by the failed edit, so the count below can only come from the
    // retry.
    changed.clear();
    // Allowing writes again saves nothing by itself; the retry runs once its interval has passed
    // on the simulated clock. The interval is converted because advanceBy() takes seconds as a
    // floating-point number.
    w.sys.scheduler.advanceBy(std::chrono::duration<double>(KeptFile::kRetryInterval).count());
    EXPECT_GE(changed.size(), 1);
    EXPECT_EQ(picker.banner().secondLine, u"Portion paused in settings • Saved configuration preserved"_s);
    // The file now holds the edit made while writes failed, not just the earlier Calculator
    // record.
    EXPECT_TRUE(w.savedMappings().contains("notes"));
}

TEST(ActionPickerPresenter, PressingARowGoesThroughTheStore)
{
    PickerFixture f;
    // The count is taken before the press and compared afterwards, so the test does not depend on
    // what the fresh statistics hold for Spotlight.
    const qint64 spotlightUses = f.usage.useCount(KeyAction::spotlight);
    // The key's own default on an uncustomized key stores nothing and counts nothing.
    f.picker.selectAction(KeyAction::spotlight);
    EXPECT_FALSE(f.profile.currentMappings().contains(FKey::f4));
    EXPECT_EQ(f.usage.useCount(KeyAction::spotlight), spotlightUses);

    f.picker.selectAction(KeyAction::calculator);
    EXPECT_EQ(f.profile.actionConfig(FKey::f4).action, KeyAction::calculator);
    EXPECT_EQ(f.usage.useCount(KeyAction::calculator), 1);
    EXPECT_TRUE(f.savedMappings().contains("calculator"));
    // Pressing the selected row again writes the record again and counts again.
    f.picker.selectAction(KeyAction::calculator);
    EXPECT_EQ(f.usage.useCount(KeyAction::calculator), 2);

    // Back to the default with nothing else in the record: the entry goes.
    f.picker.selectAction(KeyAction::spotlight);
    // The key must be gone from memory and from the file: an entry that merely repeats the default
    // would still count as customized.
    EXPECT_FALSE(f.profile.isCustomized(FKey::f4));
    EXPECT_FALSE(f.savedMappings().contains("calculator"));
}

TEST(ActionPickerPresenter, OptionsOfOtherActionsSurviveAndResetDropsThem)
{
    PickerFixture f;
    // Sets the action and its URL in one edit, so the record holds an option that belongs to one
    // action only.
    f.picker.edit([](ConfiguredAction &config) {
        config.action = KeyAction::openWebURL;
        config.customURL = u"example.org"_s;
    });
    f.picker.selectAction(KeyAction::calculator);
    f.picker.selectAction(KeyAction::openWebURL);
    // The URL survived the detour through Calculator because choosing an action replaces just the
    // action in the record.
    EXPECT_EQ(f.profile.actionConfig(FKey::f4).customURL, u"example.org"_s);

    // The key's default with a URL left in the record stays customized.
    f.picker.selectAction(KeyAction::spotlight);
    // Customized means that a record is stored, not that the action differs from the default.
    EXPECT_TRUE(f.picker.isCustomized());
    EXPECT_EQ(f.picker.banner().firstLine, u"Customized • Spotlight search"_s);
    EXPECT_TRUE(f.picker.resetButton().enabled);

    // Reset touches only the profile open in the editor and counts nothing.
    f.profile.setCurrentProfile(AppProfile::presets().at(1));
    // Gives F4 a second record in the preset profile, which the reset in the global profile must
    // leave alone.
    f.picker.selectAction(KeyAction::notes);
    f.profile.setCurrentProfile(AppProfile::global());
    const qint64 uses = f.usage.useCount(KeyAction::spotlight);
    f.picker.reset();
    // Compares the whole record, so a URL left behind by the reset would fail here even though the
    // action is right.
    EXPECT_EQ(f.profile.actionConfig(FKey::f4), ConfiguredAction(KeyAction::spotlight));
    EXPECT_FALSE(f.picker.resetButton().enabled);
    EXPECT_EQ(f.picker.resetButton().colour, palette::white.withOpacity(0.35));
    EXPECT_EQ(f.usage.useCount(KeyAction::spotlight), uses);
    f.profile.setCurrentProfile(AppProfile::presets().at(1));
    EXPECT_EQ(f.profile.actionConfig(FKey::f4).action, KeyAction::notes);
}

TEST(ActionPickerPresenter, SearchRanksMatchesAndIgnoresBlanks)
{
    PickerFixture f;
    // Watches from the start, since the check at the end counts the requests of the whole test.
    QSignalSpy scrolled(&f.picker, &ActionPickerPresenter::scrollToTopRequested);

    f.picker.setSearchText(u"   "_s);
    EXPECT_FALSE(f.picker.isSearching());
    // The clear button goes by the text as typed, so blanks alone show it although no search is
    // running.
    EXPECT_TRUE(f.picker.searchBar().clearVisible);
    EXPECT_EQ(f.picker.searchBar().magnifier, palette::white.withOpacity(0.4));

    f.picker.setSearchText(u"mute"_s);
    // Serves as the reference for the next query, which must give the same actions in the same
    // order once its surrounding blanks are ignored.
    const QList<KeyAction> mute = f.actionsOf(f.picker.searchResults().entries);
    f.picker.setSearchText(u"  mute \t"_s);
    EXPECT_TRUE(f.picker.isSearching());
    EXPECT_EQ(f.actionsOf(f.picker.searchResults().entries), mute);
    ASSERT_FALSE(mute.isEmpty());
    // An exact title comes before a keyword.
    f.picker.setSearchText(u"Copy"_s);
    EXPECT_EQ(f.actionsOf(f.picker.searchResults().entries).mid(0, 2),
        QList<KeyAction>({ KeyAction::copy, KeyAction::clipboardHistory }));
    // Rows show their subtitles while searching.
    EXPECT_EQ(f.picker.searchResults().entries.at(0).subtitle, u"Copy selection to clipboard (⌘C)"_s);
    // One request for each of the four texts set above: the blanks, the two forms of "mute", and
    // "Copy". The text of blanks counts too, although it starts no search.
    EXPECT_EQ(scrolled.count(), 4);
}

TEST(ActionPickerPresenter, EqualScoresAreOrderedByTitleWithoutRegardToCase)
{
    // Both titles begin with the query and score the same; "Sleep Mac" comes first in the catalogue and would
    // come first in a comparison that minds case.
    const QList<KeyAction> sleep = rankedSearchResults(u"sl"_s);
    ASSERT_GE(sleep.size(), 2);
    EXPECT_EQ(sleep.mid(0, 2), QList<KeyAction>({ KeyAction::sleepDisplay, KeyAction::sleepDevice }));
    for (QStringView query : { u"screen", u"capture", u"caps lock", u"unassigned", u"full" }) {
        SCOPED_TRACE(query.toString().toStdString());
        const QList<KeyAction> found = rankedSearchResults(query);
        for (KeyAction action : found)
            EXPECT_TRUE(isConfigurable(action)) << rawValue(action).toStdString();
        // Compares each result with the one before it, which is enough to prove the order of the
        // whole list. Scores may only fall or stay equal.
        for (qsizetype i = 1; i < found.size(); ++i) {
            const int before = searchScore(found.at(i - 1), query);
            const int after = searchScore(found.at(i), query);
            EXPECT_GE(before, after);
            // The title decides only between equal scores; a higher score may come first whatever
            // its title.
            if (before == after) {
                EXPECT_LE(title(found.at(i - 1)).compare(title(found.at(i)), Qt::CaseInsensitive), 0);
            }
        }
    }
}

TEST(ActionPickerPresenter, NoMatchShowsTheEmptyStateWithTheTextAsTyped)
{
    PickerFixture f;
    // The blanks around the word are deliberate: matching ignores them, but the message below must
    // quote them.
    f.picker.setSearchText(u" zzqx "_s);
    const auto results = f.picker.searchResults();
    EXPECT_TRUE(results.entries.isEmpty());
    EXPECT_EQ(results.countChip.text, u"0 found"_s);
    EXPECT_EQ(results.countChip.foreground, palette::white.withOpacity(0.4));
    EXPECT_EQ(results.emptyTitle, u"No actions found"_s);
    EXPECT_EQ(
        results.emptyMessage, u"No results match \" zzqx \".\nTry \"mute\", \"screen\", \"window\" or \"volume\"."_s);
    EXPECT_EQ(results.clearTitle, u"Clear Search"_s);
    // Clearing empties the text itself, so the picker returns to its sections instead of keeping
    // an empty search.
    f.picker.clearSearch();
    EXPECT_EQ(f.picker.searchText(), QString());
    EXPECT_FALSE(f.picker.isSearching());

    f.picker.setSearchText(u"volume"_s);
    // The number is taken from the results themselves, so the test holds when actions matching
    // "volume" are added or removed.
    EXPECT_EQ(f.picker.searchResults().countChip.text, u"%1 found"_s.arg(f.picker.searchResults().entries.size()));
    EXPECT_EQ(f.picker.searchResults().countChip.foreground, palette::mintTeal);
}

TEST(ActionPickerPresenter, TestMessageClearsTwoSecondsAfterTheFirstPress)
{
    PickerFixture f;
    f.picker.selectAction(KeyAction::notes);
    // Taken after the selection, which does write to the file, so that only a write by test()
    // could make the final comparison fail.
    const QByteArray saved = f.savedMappings();
    f.picker.test();
    EXPECT_EQ(f.picker.testButton().text, u"✓ Triggered!"_s);
    EXPECT_EQ(f.picker.testButton().symbol, u"checkmark.circle.fill"_s);
    // The second press comes at 1.5 seconds and the check at 1.5 + 0.5 = 2.0. The message is gone
    // by then, so the second press did not restart the two seconds; restarted, it would last until
    // 3.5.
    f.sys.scheduler.advanceBy(1.5);
    f.picker.test();
    f.sys.scheduler.advanceBy(0.5);
    EXPECT_EQ(f.picker.testButton().text, u"Test Action Now"_s);
    EXPECT_EQ(f.picker.testButton().symbol, u"play.fill"_s);
    // The second press still runs the action although the message was already showing.
    ASSERT_EQ(f.executor.runs.size(), 2);
    // The executor receives the key's full record, including its options, and not just the action.
    EXPECT_EQ(f.executor.runs.at(0), f.profile.actionConfig(FKey::f4));
    // Testing writes nothing to the store.
    EXPECT_EQ(f.savedMappings(), saved);
}

TEST(ActionPickerPresenter, AnotherKeyKeepsThePanelsStateAndAClosedPanelLeavesNoTimer)
{
    PickerFixture f;
    f.picker.setSearchText(u"snap"_s);
    // Sections start expanded, so a single toggle leaves this one collapsed, and it must stay so
    // for the next key.
    f.picker.toggleSection(PickerSection::otherActions);
    f.picker.test();
    f.picker.setKey(FKey::f7);
    EXPECT_EQ(f.picker.searchText(), u"snap"_s);
    EXPECT_FALSE(f.picker.isExpanded(PickerSection::otherActions));
    // No time has passed since the press, so only the change of key could have removed the
    // message.
    EXPECT_TRUE(f.picker.currentTestMessage().has_value());
    EXPECT_EQ(f.picker.header().keyChip.text, u"F7"_s);

    {
        // This second picker is destroyed at the end of the block with its two-second timer still
        // pending. Advancing by three seconds afterwards passes that deadline, and a timer that
        // outlived its picker would then call into a destroyed object.
        ActionPickerPresenter closing(f.profile, f.usage, f.executor, f.executor, f.sys.scheduler, FKey::f1);
        closing.test();
    }
    // The closed panel's timer is gone with it.
    f.sys.scheduler.advanceBy(3.0);
    // The same advance passes the deadline of the picker that is still open, whose message has to
    // clear as usual.
    EXPECT_FALSE(f.picker.currentTestMessage().has_value());
}

} // namespace
} // namespace tobrin::test

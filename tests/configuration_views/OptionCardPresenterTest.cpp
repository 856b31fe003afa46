/*
 * Drives the option cards of the action picker for F6 and checks what each press, choice or
 * keystroke leaves in the key profile and the usage counts. Cards act through the fixture's one
 * picker, so a change made by a card shows up in the picker's entries and the other way round. The
 * tests follow the same path: press the header to select the action and fill its defaults, edit,
 * switch to another action, then return and see what was kept.
 */
#include "Tobrin/configuration_views/OptionCardPresenter.h"

#include "Tobrin/configuration_views/ActionPickerPresenter.h"
#include "Tobrin/view_kit/Palette.h"
#include "configuration_views/PickerWorld.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::test {
namespace {

// The picker is a member of the derived struct, so the profile, usage and scheduler it is given
// are already constructed in the base.
struct CardFixture : PickerWorld {
    ActionPickerPresenter picker { profile, usage, executor, executor, sys.scheduler, FKey::f6 };

    OptionCardPresenter card(OptionCard which) { return OptionCardPresenter(picker, which); }
    ConfiguredAction stored() const { return profile.actionConfig(FKey::f6); }
    // Flattens the chosen rows to "GROUP=Option" strings in display order, so one comparison
    // covers both which groups exist and what is chosen in them.
    QStringList chosen(const OptionCardPresenter &card) const
    {
        QStringList out;
        for (const auto &group : card.optionGroups()) {
            for (const auto &row : group.rows) {
                if (row.chosen)
                    out.append(group.label + u'=' + row.label);
            }
        }
        return out;
    }
};

TEST(OptionCardPresenter, ScreenCaptureOptionsWriteOnlyTheirFieldAndSurviveAnotherAction)
{
    CardFixture f;
    OptionCardPresenter capture = f.card(OptionCard::screenCapture);
    EXPECT_FALSE(capture.isSelected());
    capture.tapHeader();
    EXPECT_EQ(f.stored().action, KeyAction::screenCapture);
    EXPECT_EQ(f.chosen(capture), QStringList({ u"CAPTURE=Region"_s, u"SAVE TO=Clipboard"_s }));

    const qint64 uses = f.usage.useCount(KeyAction::screenCapture);
    // The arguments are group, then option, both from zero: (1, 1) is SAVE TO=File and (0, 1) is
    // CAPTURE=Window. Each choice counts as one use of the action, hence two more below.
    capture.chooseOption(1, 1);
    capture.chooseOption(0, 1);
    EXPECT_EQ(f.usage.useCount(KeyAction::screenCapture), uses + 2);
    EXPECT_EQ(f.chosen(capture), QStringList({ u"CAPTURE=Window"_s, u"SAVE TO=File"_s }));
    // Positions that do not exist change nothing.
    capture.chooseOption(1, 2);
    capture.chooseOption(2, 0);
    capture.chooseOption(0, -1);
    EXPECT_EQ(f.usage.useCount(KeyAction::screenCapture), uses + 2);

    // Another (non-default) action keeps the options; coming back shows them.
    f.picker.selectAction(KeyAction::notes);
    EXPECT_FALSE(capture.isSelected());
    capture.tapHeader();
    EXPECT_EQ(f.chosen(capture), QStringList({ u"CAPTURE=Window"_s, u"SAVE TO=File"_s }));

    // The key's default drops a record held only by capture options, so they start over.
    f.picker.selectAction(KeyAction::doNotDisturb);
    EXPECT_FALSE(f.profile.isCustomized(FKey::f6));
    capture.tapHeader();
    EXPECT_EQ(f.chosen(capture), QStringList({ u"CAPTURE=Region"_s, u"SAVE TO=Clipboard"_s }));
}

// The area name counts as this card's action, so choosing an option writes the mode and leaves the
// name alone. The full-screen name does not select the card, and pressing the header replaces it
// with the current action while the window mode chosen earlier stays.
TEST(OptionCardPresenter, OlderCaptureNamesKeepTheirActionUntilTheHeaderIsPressed)
{
    CardFixture f;
    OptionCardPresenter capture = f.card(OptionCard::screenCapture);
    f.profile.setAction(KeyAction::screenshotArea, FKey::f6);
    EXPECT_TRUE(capture.isSelected());
    capture.chooseOption(0, 1);
    EXPECT_EQ(f.stored().action, KeyAction::screenshotArea);
    EXPECT_EQ(f.stored().screenCaptureMode, ScreenCaptureMode::window);

    f.profile.setAction(KeyAction::screenshotFull, FKey::f6);
    EXPECT_FALSE(capture.isSelected());
    capture.tapHeader();
    EXPECT_EQ(f.stored().action, KeyAction::screenCapture);
    EXPECT_EQ(f.stored().screenCaptureMode, ScreenCaptureMode::window);
}

TEST(OptionCardPresenter, WebAddressIsFilledOnlyWhenMissingAndStoredAsTyped)
{
    CardFixture f;
    OptionCardPresenter web = f.card(OptionCard::openWebURL);
    const QString fallback = OptionCardPresenter::defaultWebAddress();
    ASSERT_TRUE(fallback.startsWith(u"https://"_s));
    // The field shows the default before anything is stored, and reading it must not create a
    // record for the key.
    EXPECT_EQ(web.fieldText(), fallback);
    EXPECT_FALSE(f.profile.isCustomized(FKey::f6));

    const qint64 uses = f.usage.useCount(KeyAction::openWebURL);
    web.tapHeader();
    EXPECT_EQ(f.stored().customURL, fallback);
    web.setFieldText(u"not a url"_s);
    // Only the header press counted; the typed text was stored without adding a use.
    EXPECT_EQ(f.usage.useCount(KeyAction::openWebURL), uses + 1);
    // Pressing the header or the action's row is choosing it: each counts a use.
    web.tapHeader();
    f.picker.selectAction(KeyAction::openWebURL);
    EXPECT_EQ(f.usage.useCount(KeyAction::openWebURL), uses + 3);
    // Neither press overwrote the text, though it is no valid address: filling looks at whether a
    // value is there, not whether it is well formed.
    EXPECT_EQ(f.stored().customURL, u"not a url"_s);

    // Emptied by hand: the field stays empty; the next press fills the default again.
    web.setFieldText(QString());
    // Stored as present but empty. An absent value would make the field show the default again, as
    // it did at the start of the test.
    EXPECT_EQ(f.stored().customURL, u""_s);
    EXPECT_EQ(web.fieldText(), QString());
    web.tapHeader();
    EXPECT_EQ(f.stored().customURL, fallback);
}

// Unlike the web address, an empty snippet counts as a value: the header fills in the default only
// when nothing was ever stored.
TEST(OptionCardPresenter, SnippetIsFilledOnlyWhenAbsentAndEachKeystrokeSaves)
{
    CardFixture f;
    OptionCardPresenter snippet = f.card(OptionCard::textSnippet);
    EXPECT_EQ(OptionCardPresenter::defaultSnippet.size(), 18);
    const qint64 uses = f.usage.useCount(KeyAction::textSnippet);
    snippet.tapHeader();
    EXPECT_EQ(f.stored().textSnippet, OptionCardPresenter::defaultSnippet.toString());
    EXPECT_EQ(f.usage.useCount(KeyAction::textSnippet), uses + 1);

    // The last keystroke leaves the text empty, which sets up the header press below.
    for (const QString &typed : { u"h"_s, u"hi"_s, u""_s })
        snippet.setFieldText(typed);
    // Each keystroke is stored, but typing is no use of the action.
    EXPECT_EQ(f.usage.useCount(KeyAction::textSnippet), uses + 1);
    // An empty snippet is kept, and the header does not refill it.
    snippet.tapHeader();
    EXPECT_EQ(f.stored().textSnippet, u""_s);
    EXPECT_EQ(snippet.fieldText(), QString());
    // Even an empty snippet is enough to keep the key's record.
    EXPECT_TRUE(f.profile.isCustomized(FKey::f6));
}

TEST(OptionCardPresenter, ChainHeaderFillsTheDefaultChainAndStepsComeAndGo)
{
    CardFixture f;
    OptionCardPresenter chain = f.card(OptionCard::actionChain);
    // A chain without steps has no badge, both before the first press and after the last step is
    // deleted.
    EXPECT_FALSE(OptionCardPresenter::badge(OptionCard::actionChain, f.stored()));
    chain.tapHeader();
    auto rows = chain.chainRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).symbol, u"command"_s);
    EXPECT_EQ(rows.at(1).symbol, u"clock.arrow.circlepath"_s);
    EXPECT_EQ(rows.at(1).label, u"Wait 150ms"_s);
    // Positions shown to the user count from one, so the row at index 2 shows 3.
    EXPECT_EQ(rows.at(2).position, 3);
    EXPECT_EQ(f.stored().chainSteps.at(2).customShortcut->keyCode, 9);
    EXPECT_EQ(OptionCardPresenter::badge(OptionCard::actionChain, f.stored())->text, u"3 STEPS"_s);

    chain.appendChainStep(OptionCardPresenter::ChainAddition::text);
    chain.appendChainStep(OptionCardPresenter::ChainAddition::delay);
    chain.appendChainStep(OptionCardPresenter::ChainAddition::delay);
    rows = chain.chainRows();
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows.at(3).label, u"Text: \"console.log()\""_s);
    // Two equal delays still need ids of their own, or deleting by id could not tell them apart.
    EXPECT_NE(rows.at(4).id, rows.at(5).id);

    // Another action keeps the steps and the badge; the header brings them back untouched.
    f.picker.selectAction(KeyAction::doNotDisturb);
    // This is the key's default action, which drops a record holding nothing but capture options.
    // Chain steps keep the record alive.
    EXPECT_TRUE(f.profile.isCustomized(FKey::f6));
    EXPECT_EQ(f.picker.entry(KeyAction::actionChain).badge->text, u"6 STEPS"_s);
    chain.tapHeader();
    EXPECT_EQ(chain.chainRows().size(), 6);

    // A delete of a step already gone does nothing; a stale position past the end neither.
    const QUuid second = rows.at(4).id;
    EXPECT_TRUE(chain.deleteChainStep(second));
    EXPECT_FALSE(chain.deleteChainStep(second));
    // Five steps are left at positions 0 to 4, so 5 is just past the end. The explicit type picks
    // the delete by position over the one by id.
    EXPECT_FALSE(chain.deleteChainStep(qsizetype { 5 }));
    EXPECT_FALSE(chain.deleteChainStep(qsizetype { -1 }));
    EXPECT_EQ(chain.chainRows().size(), 5);
    // Deletes the first step until there is none; the loop ends because deleting from an empty
    // chain returns false.
    while (chain.deleteChainStep(qsizetype { 0 })) { }
    // Emptying the chain does not deselect the action. The next header press finds no steps and
    // fills in the three default ones again.
    EXPECT_TRUE(chain.isSelected());
    EXPECT_FALSE(OptionCardPresenter::badge(OptionCard::actionChain, f.stored()));
    chain.tapHeader();
    EXPECT_EQ(chain.chainRows().size(), 3);
}

TEST(OptionCardPresenter, ForceQuitAndPanelCards)
{
    CardFixture f;
    OptionCardPresenter forceQuit = f.card(OptionCard::forceQuit);
    forceQuit.tapHeader();
    // The header alone makes the first behavior the chosen one.
    EXPECT_EQ(f.chosen(forceQuit), QStringList({ u"BEHAVIOR=Frontmost app"_s }));
    forceQuit.chooseOption(0, 1);
    EXPECT_EQ(f.stored().action, KeyAction::forceQuit);
    EXPECT_EQ(f.stored().forceQuitMode, ForceQuitMode::systemDialog);

    struct Case {
        OptionCard card;
        KeyAction action;
        QString tag;
        Srgb tagText;
    };
    for (const Case &c :
        { Case { OptionCard::clipboardHistory, KeyAction::clipboardHistory, u"PRO"_s, palette::mintTeal },
            Case { OptionCard::quickAppFlip, KeyAction::quickAppFlip, u"INSTANT"_s, Srgb { 0.392, 0.824, 1.0 } },
            Case { OptionCard::floatingScratchpad, KeyAction::floatingScratchpad, u"HUD"_s, palette::mintTeal } }) {
        SCOPED_TRACE(c.tag.toStdString());
        // Gives the record a field that pressing the header must leave alone. The check after the
        // press would fail if selecting a card rebuilt the configuration from scratch.
        f.picker.edit([](ConfiguredAction &config) { config.quickFlipCompanionBundleId = u"org.example.app"_s; });
        OptionCardPresenter panel = f.card(c.card);
        panel.tapHeader();
        EXPECT_EQ(f.stored().action, c.action);
        EXPECT_EQ(f.stored().quickFlipCompanionBundleId, u"org.example.app"_s);
        const auto badge = OptionCardPresenter::badge(c.card, f.stored());
        ASSERT_TRUE(badge);
        EXPECT_EQ(badge->text, c.tag);
        EXPECT_EQ(badge->foreground, c.tagText);
        EXPECT_FALSE(panel.description().isEmpty());
    }
}

// An entry is a snapshot, so it is fetched again after each change. The card hides its subtitle
// once selected even though the search text is still set, while the plain notes row keeps its own.
TEST(OptionCardPresenter, CardsShowTheirSubtitleOnlyWhileSearchingAndNotSelected)
{
    CardFixture f;
    f.picker.setSearchText(u"snippet"_s);
    const auto card = f.picker.entry(KeyAction::textSnippet);
    EXPECT_EQ(card.subtitle, subtitle(KeyAction::textSnippet));
    // A temporary card is enough, since the selection it makes is kept in the profile and not in
    // the card.
    f.card(OptionCard::textSnippet).tapHeader();
    EXPECT_TRUE(f.picker.entry(KeyAction::textSnippet).subtitle.isEmpty());
    // A plain row keeps its subtitle while selected.
    f.picker.selectAction(KeyAction::notes);
    f.picker.setSearchText(u"notes"_s);
    EXPECT_FALSE(f.picker.entry(KeyAction::notes).subtitle.isEmpty());
}

} // namespace
} // namespace tobrin::test

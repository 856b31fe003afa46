/*
 * Checks the kinds of chain step with their stored names, titles and icons, the one-line label
 * that a step shows, and the equality of steps. The first two are tables: each row holds an input
 * and the exact result, and the trace names the row that failed. The label depends on the step's
 * type and on the one field that belongs to it, with a plain fallback when that field is missing
 * or empty.
 */
#include "Tobrin/model/ActionChainStep.h"

#include <gtest/gtest.h>

using namespace tobrin;
using namespace Qt::Literals::StringLiterals;

TEST(ActionChainStepType, RawValuesTitlesAndIconsInOrder)
{
    const struct {
        ActionChainStepType type;
        QString raw, title, icon;
    } expected[] = {
        { ActionChainStepType::shortcut, u"shortcut"_s, u"Keyboard Shortcut"_s, u"command"_s },
        { ActionChainStepType::delay, u"delay"_s, u"Wait Delay"_s, u"clock.arrow.circlepath"_s },
        { ActionChainStepType::textSnippet, u"text_snippet"_s, u"Insert Text"_s, u"character.cursor.ibeam"_s },
        { ActionChainStepType::openURL, u"open_url"_s, u"Open URL"_s, u"globe"_s },
        { ActionChainStepType::keyAction, u"key_action"_s, u"Key Action"_s, u"bolt.fill"_s },
    };
    const auto all = allCases<ActionChainStepType>();
    // Asserted, because the loop indexes the table by the position in allCases; a new type without
    // a row stops here instead of reading past the end.
    ASSERT_EQ(all.size(), std::size(expected));
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(expected[i].raw.toStdString());
        EXPECT_EQ(all[i], expected[i].type);
        EXPECT_EQ(rawValue(all[i]), expected[i].raw);
        EXPECT_EQ(title(all[i]), expected[i].title);
        EXPECT_EQ(icon(all[i]), expected[i].icon);
        // The way back from the stored name must give the same type, so that a saved step is read
        // as what it was.
        EXPECT_EQ(fromRaw<ActionChainStepType>(expected[i].raw), expected[i].type);
    }
    // Matching is exact: other capitals, the enumerators' own spelling, an empty string and a
    // trailing space all give no type.
    for (const QString &bad : { u"Shortcut"_s, u"textSnippet"_s, u"openURL"_s, u""_s, u"delay "_s })
        EXPECT_EQ(fromRaw<ActionChainStepType>(bad), std::nullopt) << bad.toStdString();
}

TEST(ActionChainStep, DisplayLabelByTypeAndPayload)
{
    // The lower-case "c" is shown as a capital in the label, after the modifier's symbol.
    const CustomShortcut cmdC { .command = true, .keyCode = 8, .keyDisplay = u"c"_s };
    // A text of up to 16 characters is shown whole; a longer one keeps its first 14 and gets three
    // full stops, so "seventeen chars!!" becomes "seventeen char...". Characters are counted as a
    // reader sees them: each thumb with a skin tone is four UTF-16 units but counts once, so
    // sixteen of them stay whole. Delays are printed as they are, even 0 and negative ones.
    const struct {
        ActionChainStep step;
        QString expected;
    } cases[] = {
        { { .type = ActionChainStepType::shortcut, .customShortcut = cmdC }, u"Shortcut: ⌘ C"_s },
        { { .type = ActionChainStepType::shortcut, .customShortcut = CustomShortcut {} }, u"Shortcut"_s },
        { { .type = ActionChainStepType::shortcut }, u"Shortcut"_s },
        { { .type = ActionChainStepType::delay, .delayMs = 250 }, u"Wait 250ms"_s },
        { { .type = ActionChainStepType::delay, .delayMs = 0 }, u"Wait 0ms"_s },
        { { .type = ActionChainStepType::delay, .delayMs = -40 }, u"Wait -40ms"_s },
        { { .type = ActionChainStepType::textSnippet, .textSnippet = u"sixteen chars ok"_s },
            u"Text: \"sixteen chars ok\""_s },
        { { .type = ActionChainStepType::textSnippet, .textSnippet = u"seventeen chars!!"_s },
            u"Text: \"seventeen char...\""_s },
        { { .type = ActionChainStepType::textSnippet,
              .textSnippet
              = u"👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽"_s },
            u"Text: \"👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽\""_s },
        { { .type = ActionChainStepType::textSnippet,
              .textSnippet
              = u"👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽"_s },
            u"Text: \"👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽...\""_s },
        { { .type = ActionChainStepType::textSnippet, .textSnippet = u""_s }, u"Insert Text"_s },
        { { .type = ActionChainStepType::textSnippet }, u"Insert Text"_s },
        { { .type = ActionChainStepType::openURL, .customURL = u"https://example.org/a"_s },
            u"URL: https://example.org/a"_s },
        { { .type = ActionChainStepType::openURL, .customURL = u""_s }, u"Open URL"_s },
        { { .type = ActionChainStepType::keyAction, .keyAction = KeyAction::copy }, u"Action: Copy"_s },
        { { .type = ActionChainStepType::keyAction }, u"Action"_s },
        // Only the fields of the step's own type count.
        { { .type = ActionChainStepType::delay, .textSnippet = u"ignored"_s, .delayMs = 5 }, u"Wait 5ms"_s },
        { { .type = ActionChainStepType::openURL, .keyAction = KeyAction::copy }, u"Open URL"_s },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(c.step.displayLabel(), c.expected);
    }
}

TEST(ActionChainStep, EqualityComparesEveryField)
{
    const ActionChainStep base { .id = QUuid::createUuid(), .type = ActionChainStepType::delay, .delayMs = 100 };
    ActionChainStep other = base;
    EXPECT_EQ(base, other);
    // The label treats both alike and shows "Insert Text", but equality must not.
    other.textSnippet = u""_s; // present but empty differs from absent
    EXPECT_NE(base, other);
    // Starts again from the base, so that the id is the only difference.
    other = base;
    other.id = QUuid::createUuid();
    EXPECT_NE(base, other);
}

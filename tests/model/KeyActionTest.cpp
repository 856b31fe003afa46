/*
 * Checks the catalogue of key actions and its four categories: the order of the cases, the text
 * each is stored under, its category, and its title, subtitle, icon and keywords. Rules that hold
 * for the whole catalogue are checked in loops over allCases, while exact texts are written out by
 * hand for chosen actions. Several tests take the position of a case in that list as their
 * reference, so inserting or moving a case shifts the numbers they expect. The tests call free
 * functions on plain values and share no state, so their order does not matter.
 */
#include "Tobrin/model/KeyAction.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace tobrin;
using namespace Qt::Literals::StringLiterals;

namespace {

// Gives the stored text as a std::string, which a test message can print without a printer for
// QString.
std::string name(KeyAction action) { return rawValue(action).toStdString(); }

} // namespace

// The configurable actions are the unbroken front part of the catalogue and the hidden ones its
// tail. A new configurable action therefore belongs before nativeCapsLock, and the sizes and the
// offset 62 move with it.
TEST(KeyAction, CatalogueAndConfigurableListHaveTheirCountsAndEnds)
{
    const auto all = allCases<KeyAction>();
    // An assertion that stops the test, because the lines below take the last element and step 62
    // places into the list.
    ASSERT_EQ(all.size(), 70u);
    const auto configurable = allConfigurableActions();
    ASSERT_EQ(configurable.size(), 62u);
    EXPECT_EQ(configurable.front(), KeyAction::screenCapture);
    EXPECT_EQ(configurable.back(), KeyAction::volumeUp);
    EXPECT_EQ(all.back(), KeyAction::screenshotFull);
    // This form of std::equal reads as many elements from the full list as the configurable one
    // has, here 62 of 70, which the two size checks make certain are there.
    EXPECT_TRUE(std::equal(configurable.begin(), configurable.end(), all.begin()));

    // The remaining 70 - 62 = 8 entries, at positions 62 to 69, compared with their order
    // included.
    const std::vector<KeyAction> hidden(all.begin() + 62, all.end());
    EXPECT_EQ(hidden,
        (std::vector<KeyAction> { KeyAction::nativeCapsLock, KeyAction::nativeRightOption,
            KeyAction::nativeRightCommand, KeyAction::nativeFnGlobe, KeyAction::nativeSection, KeyAction::unassigned,
            KeyAction::screenshotArea, KeyAction::screenshotFull }));
    // Each enumerator's number equals its index in the list, which is what lets other tests cast
    // an action to int. The border lies between 61, volumeUp, which is configurable, and 62,
    // nativeCapsLock, which is not.
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(all[i]), i);
        EXPECT_EQ(isConfigurable(all[i]), i < 62) << name(all[i]);
    }
}

// A stored text has to identify one action and lead back to it, so shape, uniqueness and the way
// back are checked for each case.
TEST(KeyAction, RawValuesAreUniqueSnakeCaseAndRoundTrip)
{
    // Lower-case words joined by single underscores: "open_web_url" matches, while "delete_",
    // "a__b" and anything with a digit do not. Being static, the pattern is built once.
    static const QRegularExpression snakeCase(u"^[a-z]+(_[a-z]+)*$"_s);
    QSet<QString> seen;
    for (KeyAction action : allCases<KeyAction>()) {
        const QString raw = rawValue(action);
        SCOPED_TRACE(raw.toStdString());
        EXPECT_TRUE(snakeCase.match(raw).hasMatch());
        // The set holds the texts met so far, so a repeated text is reported at the later of the
        // two actions.
        EXPECT_FALSE(seen.contains(raw));
        seen.insert(raw);
        EXPECT_EQ(fromRaw<KeyAction>(raw), action);
        // The pattern above demands letters, so the upper-case form differs from the stored one
        // and must give no action.
        EXPECT_FALSE(fromRaw<KeyAction>(raw.toUpper()).has_value());
    }
}

// These stored texts can't be taken for granted from the enumerator. For example, delete_ carries
// an underscore because delete is a C++ keyword, yet is stored without it, and the capitals of
// openWebURL become the one word "url". Both directions are checked.
TEST(KeyAction, RawValuesOfCasesWhoseNamesDifferFromTheirStoredForm)
{
    const std::vector<std::pair<KeyAction, QString>> cases {
        { KeyAction::delete_, u"delete"_s },
        { KeyAction::openWebURL, u"open_web_url"_s },
        { KeyAction::aiAssistant, u"ai_assistant"_s },
        { KeyAction::toggleMicMute, u"toggle_mic_mute"_s },
        { KeyAction::newBrowserTab, u"new_browser_tab"_s },
        { KeyAction::nativeFnGlobe, u"native_fn_globe"_s },
        { KeyAction::snapWindowMaximize, u"snap_window_maximize"_s },
        { KeyAction::toggleFullscreen, u"toggle_fullscreen"_s },
        { KeyAction::sleepDevice, u"sleep_device"_s },
        { KeyAction::shutDown, u"shut_down"_s },
        { KeyAction::screenshotArea, u"screenshot_area"_s },
        { KeyAction::screenshotFull, u"screenshot_full"_s },
    };
    for (const auto &[action, raw] : cases) {
        EXPECT_EQ(rawValue(action), raw);
        EXPECT_EQ(fromRaw<KeyAction>(raw), action) << raw.toStdString();
    }
}

TEST(KeyAction, FromRawIsExactWithNoCaseFoldingOrLegacyNames)
{
    // Any single letter in another case gives none.
    const QString raw = u"screenshot_area"_s;
    // The unchanged text must parse first; otherwise the rejections in the loop would prove
    // nothing about letter case.
    ASSERT_EQ(fromRaw<KeyAction>(raw), KeyAction::screenshotArea);
    for (qsizetype i = 0; i < raw.size(); ++i) {
        QString changed = raw;
        changed[i] = changed[i].toUpper();
        // The underscore at index 10 has no upper-case form, so that round leaves the text as it
        // was, and it would rightly parse.
        if (changed != raw) {
            EXPECT_FALSE(fromRaw<KeyAction>(changed).has_value()) << changed.toStdString();
        }
    }
    // In turn an enumerator name, a title, an enumerator with its underscore, a trailing space,
    // the mere beginning of two stored texts, a category's text and a null string.
    for (const QString &text : { u"screenCapture"_s, u"Screen capture"_s, u"delete_"_s, u"screen_capture "_s,
             u"screenshot"_s, u"RECOMMENDED"_s, QString() })
        EXPECT_FALSE(fromRaw<KeyAction>(text).has_value()) << text.toStdString();
}

// Works out the expected category from the position alone and compares it with category(), then
// counts the groups as a cross-check.
TEST(KeyAction, CategoriesByPosition)
{
    // A category not met before starts at 0, because the map's index operator creates a missing
    // count with that value.
    std::map<ActionCategory, int> counts;
    int configurableOther = 0;
    for (KeyAction action : allCases<KeyAction>()) {
        const auto i = static_cast<int>(action);
        // Positions 0 to 6 are recommended, 7 to 14 smart actions, 15 to 17 window snapping
        // together with the lone 58, and the rest are other actions.
        const ActionCategory expected = i <= 6 ? ActionCategory::recommended
            : i <= 14                          ? ActionCategory::smartActions
            : (i <= 17 || i == 58)             ? ActionCategory::windowSnapping
                                               : ActionCategory::otherActions;
        EXPECT_EQ(category(action), expected) << name(action);
        ++counts[category(action)];
        if (category(action) == ActionCategory::otherActions && isConfigurable(action))
            ++configurableOther;
    }
    // The sizes follow from the ranges: 7, then 8, then 3 + 1 = 4, which leaves 70 - 19 = 51 for
    // the other actions.
    EXPECT_EQ(counts[ActionCategory::recommended], 7);
    EXPECT_EQ(counts[ActionCategory::smartActions], 8);
    EXPECT_EQ(counts[ActionCategory::windowSnapping], 4);
    EXPECT_EQ(counts[ActionCategory::otherActions], 51);
    // The eight hidden actions at the end of the catalogue all fall under other actions, so 51 - 8
    // = 43 of that group can be configured.
    EXPECT_EQ(configurableOther, 43);
    // Among the other actions in catalogue order, yet a window-management action.
    EXPECT_EQ(static_cast<int>(KeyAction::toggleFullscreen), 58);
    EXPECT_EQ(category(KeyAction::toggleFullscreen), ActionCategory::windowSnapping);
    EXPECT_EQ(category(KeyAction::aiAssistant), ActionCategory::recommended);
    EXPECT_EQ(category(KeyAction::floatingScratchpad), ActionCategory::smartActions);
}

// Raw value and title are the same text here, so rewording a heading also changes what fromRaw
// accepts. The text need not follow the enumerator: windowSnapping reads "WINDOW MANAGEMENT".
TEST(ActionCategory, RawValuesAreTheUpperCaseTitles)
{
    const std::vector<std::pair<ActionCategory, QString>> expected {
        { ActionCategory::recommended, u"RECOMMENDED"_s },
        { ActionCategory::smartActions, u"SMART ACTIONS"_s },
        { ActionCategory::windowSnapping, u"WINDOW MANAGEMENT"_s },
        { ActionCategory::otherActions, u"OTHER ACTIONS"_s },
    };
    const auto all = allCases<ActionCategory>();
    // The loop uses one index for both lists, so the test must stop here if their lengths differ.
    ASSERT_EQ(all.size(), expected.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(expected[i].second.toStdString());
        EXPECT_EQ(all[i], expected[i].first);
        EXPECT_EQ(rawValue(all[i]), expected[i].second);
        EXPECT_EQ(title(all[i]), expected[i].second);
        EXPECT_EQ(fromRaw<ActionCategory>(expected[i].second), expected[i].first);
    }
    // Rejected are other letter cases, an enumerator name, the enumerator's words in capitals, a
    // doubled space and a null string.
    for (const QString &text :
        { u"recommended"_s, u"Recommended"_s, u"smartActions"_s, u"WINDOW SNAPPING"_s, u"SMART  ACTIONS"_s, QString() })
        EXPECT_FALSE(fromRaw<ActionCategory>(text).has_value()) << text.toStdString();
}

// Texts with symbols, accents and the catalogue's own mixed capitalisation.
TEST(KeyAction, TextsThatAreEasyToMistype)
{
    struct Case {
        KeyAction action;
        QString title;
        QString subtitle;
        QString icon;
    };
    // The expected texts are full literals, so a changed accent, arrow or capital fails.
    // screenCapture and screenshotArea agree in title and icon and are told apart by their
    // subtitles.
    const std::vector<Case> cases {
        { KeyAction::screenCapture, u"Screen capture"_s, u"Capture screen, window, or region"_s,
            u"camera.viewfinder"_s },
        { KeyAction::screenshotArea, u"Screen capture"_s, u"Interactive marquee capture"_s, u"camera.viewfinder"_s },
        { KeyAction::screenshotFull, u"Screen capture (Full)"_s, u"Capture full monitor screenshot"_s,
            u"camera.viewfinder"_s },
        { KeyAction::showActionsRing, u"Show Actions Ring"_s, u"Open quick radial action menu"_s,
            u"circle.grid.cross"_s },
        { KeyAction::keyboardShortcut, u"Keyboard shortcut"_s, u"Custom key combos, multiple keys at a time & macros"_s,
            u"command"_s },
        { KeyAction::aiAssistant, u"AI Assistant / Prompt"_s,
            u"Send highlighted text to AI Assistant (Gemini/ChatGPT)"_s, u"sparkles"_s },
        { KeyAction::smartCleanDesk, u"Smart: Tidy Desktop"_s, u"Minimize other windows & show Desktop"_s,
            u"sparkle"_s },
        { KeyAction::clipboardHistory, u"Clipboard History"_s, u"Recent copies HUD with search & 1-9 instant paste"_s,
            u"doc.on.clipboard.fill"_s },
        { KeyAction::quickAppFlip, u"Quick-Flip Apps"_s, u"Bounce instantly between two active apps with one tap"_s,
            u"arrow.left.arrow.right.circle.fill"_s },
        { KeyAction::actionChain, u"Action Chain (Macro)"_s,
            u"Run sequential shortcuts, delays, snippets, or URLs in one tap"_s, u"link.circle.fill"_s },
        { KeyAction::snapWindowMaximize, u"Maximize window (not full screen)"_s,
            u"Expand front window to fill screen (not full screen)"_s,
            u"arrow.up.left.and.arrow.down.right.square.fill"_s },
        { KeyAction::appExpose, u"App Exposé"_s, u"Show windows of current app (^↓)"_s, u"square.grid.2x2"_s },
        { KeyAction::back, u"Back"_s, u"Navigate back in browser or Finder (⌘[)"_s, u"arrow.backward"_s },
        { KeyAction::desktopLeft, u"Desktop left"_s, u"Navigate to left space (^←)"_s, u"arrow.left.to.line"_s },
        { KeyAction::desktopRight, u"Desktop right"_s, u"Navigate to right space (^→)"_s, u"arrow.right.to.line"_s },
        { KeyAction::doNotDisturb, u"Do not disturb"_s, u"Toggle Focus mode / DND"_s, u"moon.fill"_s },
        { KeyAction::forceQuit, u"Force quit"_s, u"Force quit frontmost app or show dialog (⌥⌘⎋)"_s,
            u"xmark.octagon.fill"_s },
        { KeyAction::lockScreen, u"Lock screen"_s, u"Instantly lock Mac screen (^⌘Q)"_s, u"lock.fill"_s },
        { KeyAction::missionControl, u"Mission Control"_s, u"View all open application windows (^↑)"_s,
            u"rectangle.3.group.fill"_s },
        { KeyAction::mute, u"Mute audio"_s, u"Toggle audio output mute"_s, u"speaker.slash.fill"_s },
        { KeyAction::playPause, u"Play / Pause"_s, u"Toggle music/media playback"_s, u"playpause.fill"_s },
        { KeyAction::redo, u"Redo"_s, u"Reapply undone change (⇧⌘Z)"_s, u"arrow.uturn.forward"_s },
        { KeyAction::restart, u"Restart Mac"_s, u"Safely restart your MacBook"_s, u"restart"_s },
        { KeyAction::shutDown, u"Shut Down Mac"_s, u"Safely power off your MacBook"_s, u"power"_s },
        { KeyAction::spotlight, u"Spotlight search"_s, u"Open Spotlight search bar (⌘Space)"_s, u"magnifyingglass"_s },
        { KeyAction::toggleFullscreen, u"Full-screen mode"_s, u"Toggle native macOS full-screen Space (^⌘F)"_s,
            u"arrow.up.left.and.arrow.down.right"_s },
        { KeyAction::nativeCapsLock, u"Caps Lock"_s, u"macOS default uppercase lock (toggles green LED)"_s,
            u"capslock.fill"_s },
        { KeyAction::nativeSection, u"Section (§/±)"_s, u"macOS default § / ± symbol typing"_s, u"paragraphsign"_s },
        { KeyAction::unassigned, u"Unassigned"_s, u"Default unassigned key"_s, u"keyboard"_s },
    };
    for (const Case &c : cases) {
        // Names the row by its stored text, since a title shared by two actions would not tell
        // which one failed.
        SCOPED_TRACE(name(c.action));
        EXPECT_EQ(title(c.action), c.title);
        EXPECT_EQ(subtitle(c.action), c.subtitle);
        EXPECT_EQ(icon(c.action), c.icon);
    }
}

TEST(KeyAction, EveryActionHasItsTextsAndIconsAreSharedOnlyWhereIntended)
{
    // Both maps are filled in catalogue order, so each list of actions comes out in that order
    // too. The comparisons below depend on it.
    std::map<QString, std::vector<KeyAction>> byIcon;
    std::map<QString, std::vector<KeyAction>> byTitle;
    for (KeyAction action : allCases<KeyAction>()) {
        SCOPED_TRACE(name(action));
        EXPECT_FALSE(title(action).isEmpty());
        EXPECT_FALSE(subtitle(action).isEmpty());
        EXPECT_FALSE(icon(action).isEmpty());
        // Comparing a text with its trimmed copy shows that it has no white space at either end.
        EXPECT_EQ(title(action).trimmed(), title(action));
        EXPECT_EQ(subtitle(action).trimmed(), subtitle(action));
        byIcon[icon(action)].push_back(action);
        byTitle[title(action)].push_back(action);
    }
    // Keeps just the icons used by two or more actions.
    std::map<QString, std::vector<KeyAction>> sharedIcons;
    for (const auto &[iconName, actions] : byIcon) {
        if (actions.size() > 1)
            sharedIcons.emplace(iconName, actions);
    }
    // The complete list of permitted sharing. An action that takes over an icon already in use
    // needs an entry here, placed in catalogue order within its group.
    const std::map<QString, std::vector<KeyAction>> expectedShared {
        { u"camera.viewfinder"_s, { KeyAction::screenCapture, KeyAction::screenshotArea, KeyAction::screenshotFull } },
        { u"sparkles"_s, { KeyAction::aiAssistant, KeyAction::smartWorkFocus } },
        { u"command"_s, { KeyAction::keyboardShortcut, KeyAction::nativeRightCommand } },
        { u"globe"_s, { KeyAction::openWebURL, KeyAction::nativeFnGlobe } },
    };
    // Comparing whole maps catches an unexpected sharing as well as an expected one that has gone.
    EXPECT_EQ(sharedIcons, expectedShared);
    // Only the older area capture repeats another action's title.
    for (const auto &[text, actions] : byTitle) {
        // A third action under the shared title fails too, since the group must be exactly these
        // two.
        if (actions.size() > 1) {
            EXPECT_EQ(actions, (std::vector<KeyAction> { KeyAction::screenCapture, KeyAction::screenshotArea }))
                << text.toStdString();
        }
    }
}

TEST(KeyAction, KeywordsAreLowerCaseWithoutRepeats)
{
    for (KeyAction action : allCases<KeyAction>()) {
        SCOPED_TRACE(name(action));
        const QStringList words = keywords(action);
        EXPECT_FALSE(words.isEmpty());
        // A set drops repeats: three words with one of them twice would give 2 against 3.
        EXPECT_EQ(QSet<QString>(words.begin(), words.end()).size(), words.size());
        for (const QString &word : words) {
            EXPECT_EQ(word, word.toLower());
            EXPECT_EQ(word, word.trimmed());
            EXPECT_FALSE(word.isEmpty());
        }
    }
}

TEST(KeyAction, KeywordListsSpotChecks)
{
    // List equality includes the order, so the three capture actions must have identical lists and
    // not merely the same words.
    const QStringList capture = keywords(KeyAction::screenCapture);
    EXPECT_EQ(keywords(KeyAction::screenshotArea), capture);
    EXPECT_EQ(keywords(KeyAction::screenshotFull), capture);

    // Count, first and last word pin a long list without writing it out; a word added, removed or
    // moved to an end shows up.
    struct Case {
        KeyAction action;
        qsizetype count;
        QString first;
        QString last;
    };
    const std::vector<Case> cases {
        { KeyAction::screenCapture, 22, u"screenshot"_s, u"picture"_s },
        { KeyAction::forceQuit, 21, u"force quit"_s, u"force"_s },
        { KeyAction::shutDown, 16, u"shut down"_s, u"turn off computer"_s },
        { KeyAction::toggleFullscreen, 16, u"fullscreen"_s, u"zoom"_s },
        { KeyAction::snapWindowMaximize, 15, u"window"_s, u"window management"_s },
        { KeyAction::sleepDisplay, 14, u"sleep display"_s, u"screen sleep"_s },
        { KeyAction::showDesktop, 8, u"show desktop"_s, u"f11"_s },
        { KeyAction::paste, 4, u"paste"_s, u"cmd v"_s },
        { KeyAction::nativeRightOption, 3, u"right option"_s, u"alt"_s },
        { KeyAction::unassigned, 2, u"unassigned"_s, u"default"_s },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(name(c.action));
        const QStringList words = keywords(c.action);
        // Stops at a wrong count, so that first() and last() are not called on an empty list.
        ASSERT_EQ(words.size(), c.count);
        EXPECT_EQ(words.first(), c.first);
        EXPECT_EQ(words.last(), c.last);
    }
    // Spellings with a hyphen or with spaces that the rows above do not pin.
    EXPECT_TRUE(keywords(KeyAction::restart).contains(u"re-boot"_s));
    EXPECT_TRUE(keywords(KeyAction::toggleFullscreen).contains(u"full-screen"_s));
    EXPECT_TRUE(keywords(KeyAction::forceQuit).contains(u"cmd opt esc"_s));
    // A short list checked whole, order included.
    EXPECT_EQ(keywords(KeyAction::redo), (QStringList { u"redo"_s, u"reapply"_s, u"undo redo"_s, u"shift cmd z"_s }));
}

/*
 * Pins down how a ConfiguredAction is built, judged, described and compared. Small helpers make
 * shortcuts and delay steps, and most tests are tables whose rows go through one loop: build a
 * configuration, optionally edit its public fields, call one method and compare. Building with the
 * field struct brings the single shortcut and the shortcut list into line, while editing fields
 * afterwards does not, and several tests rely on that difference. The text tests fix exact wording
 * and cut lengths, so a changed label or limit in the model shows up here as a failing row. The
 * last test covers the string forms of the option enumerations.
 */
#include "Tobrin/model/ConfiguredAction.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tobrin;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds a shortcut from its key text, key code and modifier flags, in the order command, option,
// shift. Each call draws a new random id, so two calls with the same arguments give shortcuts with
// different ids; tests that compare whole shortcuts must reuse one object instead of calling this
// twice.
CustomShortcut shortcut(QString key, std::uint16_t code, bool command = false, bool option = false, bool shift = false)
{
    return { .id = QUuid::createUuid(),
        .command = command,
        .option = option,
        .shift = shift,
        .keyCode = code,
        .keyDisplay = std::move(key) };
}

// These shared constants are copied into both the input and the expected columns. A copy keeps the
// id, which lets whole shortcuts be compared with EXPECT_EQ.
const CustomShortcut kCmdC = shortcut(u"c"_s, 8, true);
const CustomShortcut kCmdV = shortcut(u"v"_s, 9, true);
const CustomShortcut kOptTab = shortcut(u"tab"_s, 48, false, true);
// Has modifiers but neither a key code nor a key text, so there is nothing to press. It stands for
// a half-recorded shortcut that the methods which play, judge or describe shortcuts must skip.
const CustomShortcut kKeyless { .id = QUuid::createUuid(), .command = true, .option = true };

// Makes the simplest chain step, a pause. The tests use it where only the presence or number of
// steps matters; like shortcut(), it gives each step a new id.
ActionChainStep delayStep(qint64 ms)
{
    return { .id = QUuid::createUuid(), .type = ActionChainStepType::delay, .delayMs = ms };
}

// Joins summary lines into one readable string for failure messages, for example "Shut Down |
// Power Off Mac".
std::string describe(const QStringList &lines) { return lines.join(u" | "_s).toStdString(); }

} // namespace

// Runs over every action so that a newly added one is checked as well. The defaults must not
// depend on the action: a screen capture and a mute start with the same option values.
TEST(ConfiguredAction, ActionInitialiserGivesTheDefaultsForEveryAction)
{
    for (const KeyAction action : allCases<KeyAction>()) {
        // All actions go through the same expectations, so the trace is what tells which action
        // failed.
        SCOPED_TRACE(rawValue(action).toStdString());
        const ConfiguredAction config(action);
        EXPECT_EQ(config.action, action);
        EXPECT_EQ(config.screenCaptureMode, ScreenCaptureMode::region);
        EXPECT_EQ(config.screenCaptureDestination, ScreenCaptureDestination::clipboard);
        EXPECT_EQ(config.forceQuitMode, ForceQuitMode::activeApp);
        EXPECT_EQ(config.multiKeyMode, MultiKeyPlaybackMode::simultaneous);
        EXPECT_FALSE(config.customShortcut);
        EXPECT_TRUE(config.customShortcuts.isEmpty());
        // These fields are optionals, so the expression asks whether any of them holds a value at
        // all. An empty string would count as held and fail here.
        EXPECT_FALSE(config.textSnippet || config.customURL || config.customAppName || config.customAppBundleId
            || config.customAppPath || config.quickFlipCompanionBundleId || config.quickFlipCompanionAppName);
        EXPECT_TRUE(config.chainSteps.isEmpty());
        // Both ways of construction must agree: passing only the action has to equal passing a
        // field struct in which only the action is set.
        EXPECT_EQ(config, ConfiguredAction(ConfiguredActionFields { .action = action }));
    }
}

// Covers how the constructor taking ConfiguredActionFields fills whichever of the two shortcut
// fields was left out. A list gives its first entry to the single field, and a single shortcut
// becomes a list of one. If both are given, neither is changed, even when the single one does not
// occur in the list.
TEST(ConfiguredAction, FullInitialiserKeepsTheShortcutPairConsistent)
{
    const struct {
        const char *name;
        // The filling does not look at whether a shortcut has a key: a keyless single one is still
        // copied into the list. Dropping keyless entries is the work of allShortcuts(), tested
        // below.
        std::optional<CustomShortcut> single;
        QList<CustomShortcut> list;
        std::optional<CustomShortcut> expectedSingle;
        QList<CustomShortcut> expectedList;
    } cases[] = {
        { "list only: single is its first", std::nullopt, { kCmdC, kCmdV }, kCmdC, { kCmdC, kCmdV } },
        { "both: kept as given", kOptTab, { kCmdC, kCmdV }, kOptTab, { kCmdC, kCmdV } },
        { "single only: becomes the list", kCmdV, {}, kCmdV, { kCmdV } },
        { "keyless single still fills the list", kKeyless, {}, kKeyless, { kKeyless } },
        { "neither", std::nullopt, {}, std::nullopt, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Fields not named in the initialiser keep their defaults, so only the shortcut pair
        // varies between the rows.
        const ConfiguredAction config(ConfiguredActionFields {
            .action = KeyAction::keyboardShortcut, .customShortcut = c.single, .customShortcuts = c.list });
        EXPECT_EQ(config.customShortcut, c.expectedSingle);
        EXPECT_EQ(config.customShortcuts, c.expectedList);
    }
}

// The list is chosen over the single shortcut before keyless entries are dropped. With kCmdV as
// the single one and a list holding only kKeyless, the list is chosen, loses its one entry and the
// result is empty; the method does not fall back to kCmdV.
TEST(ConfiguredAction, AllShortcutsPrefersTheListAndDropsKeylessShortcuts)
{
    // Built field by field, as an editor or a damaged file may leave them, bypassing the full initialiser.
    const struct {
        const char *name;
        std::optional<CustomShortcut> single;
        QList<CustomShortcut> list;
        // The entries left after the keyless ones are dropped keep their order. A key code of 0
        // with the text "a" is still a key, so a test on the code alone would wrongly drop it.
        QList<CustomShortcut> expected;
    } cases[] = {
        { "the list wins over the single one", kOptTab, { kCmdC, kCmdV }, { kCmdC, kCmdV } },
        { "single one when the list is empty", kOptTab, {}, { kOptTab } },
        { "keyless single plays nothing", kKeyless, {}, {} },
        { "keyless entries of the list play nothing", std::nullopt, { kKeyless, kCmdC, kKeyless }, { kCmdC } },
        { "a list of only keyless entries plays nothing", kCmdV, { kKeyless }, {} },
        { "a key text alone is a key", std::nullopt, { shortcut(u"a"_s, 0) }, { shortcut(u"a"_s, 0) } },
        { "nothing", std::nullopt, {}, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The constructor taking just an action leaves both shortcut fields empty, and the
        // assignments below do not synchronise them. That allows states the field struct
        // constructor would fill in, such as a single shortcut beside an empty list.
        ConfiguredAction config(KeyAction::keyboardShortcut);
        config.customShortcut = c.single;
        config.customShortcuts = c.list;
        const QList<CustomShortcut> all = config.allShortcuts();
        // Has to be an ASSERT: the loop indexes both lists by the same counter and would read past
        // the end of the shorter one. A mismatch ends the whole test, so later rows are not run.
        ASSERT_EQ(all.size(), c.expected.size());
        for (qsizetype i = 0; i < all.size(); ++i) {
            // Compares code and text instead of whole shortcuts, because the row for a key text
            // alone builds its input and its expectation with separate shortcut() calls, whose ids
            // differ.
            EXPECT_EQ(all[i].keyCode, c.expected[i].keyCode);
            EXPECT_EQ(all[i].keyDisplay, c.expected[i].keyDisplay);
        }
    }
}

// Decides when a key counts as customised. An action other than the key's default is enough by
// itself. With the default action, only an option that carries content counts: a non-empty text,
// URL, application field or companion bundle identifier, a chain step, or a shortcut that has a
// key. Modes, destinations and the companion's name do not count.
TEST(ConfiguredAction, EffectivenessRules)
{
    using Edit = std::function<void(ConfiguredAction &)>;
    const struct {
        const char *name;
        // Most rows pair F1 with brightnessDown, its default action, so the edited option alone
        // decides the result. The other keys show that the default depends on the key: mute is no
        // change on F10 but is one on F19.
        FKey key;
        KeyAction action;
        // Changes the configuration after construction, so a shortcut row sets just one field of
        // the pair. A key in either the single field or the list must be enough.
        Edit edit;
        bool effective;
    } cases[] = {
        { "default action", FKey::f1, KeyAction::brightnessDown, [](auto &) {}, false },
        { "another action", FKey::f1, KeyAction::copy, [](auto &) {}, true },
        { "capture mode alone", FKey::f1, KeyAction::brightnessDown,
            [](auto &c) { c.screenCaptureMode = ScreenCaptureMode::screen; }, false },
        { "capture destination alone", FKey::f1, KeyAction::brightnessDown,
            [](auto &c) { c.screenCaptureDestination = ScreenCaptureDestination::file; }, false },
        { "force-quit mode alone", FKey::f1, KeyAction::brightnessDown,
            [](auto &c) { c.forceQuitMode = ForceQuitMode::systemDialog; }, false },
        { "playback mode alone", FKey::f1, KeyAction::brightnessDown,
            [](auto &c) { c.multiKeyMode = MultiKeyPlaybackMode::sequential; }, false },
        { "companion name alone", FKey::f1, KeyAction::brightnessDown,
            [](auto &c) { c.quickFlipCompanionAppName = u"Xcode"_s; }, false },
        { "empty strings", FKey::f1, KeyAction::brightnessDown,
            [](auto &c) {
                // Leaves six optionals set but empty. The result must still be false, so it is the
                // text that counts and not the mere presence of a value. No trimming takes place
                // either: the next row's single space counts as text.
                c.textSnippet = c.customURL = c.customAppName = c.customAppBundleId = c.customAppPath
                    = c.quickFlipCompanionBundleId = u""_s;
            },
            false },
        { "text snippet of one space", FKey::f1, KeyAction::brightnessDown, [](auto &c) { c.textSnippet = u" "_s; },
            true },
        { "URL", FKey::f1, KeyAction::brightnessDown, [](auto &c) { c.customURL = u"x"_s; }, true },
        { "application name", FKey::f1, KeyAction::brightnessDown, [](auto &c) { c.customAppName = u"x"_s; }, true },
        { "bundle identifier", FKey::f1, KeyAction::brightnessDown, [](auto &c) { c.customAppBundleId = u"x"_s; },
            true },
        { "application path", FKey::f1, KeyAction::brightnessDown, [](auto &c) { c.customAppPath = u"/x"_s; }, true },
        { "chain step", FKey::f1, KeyAction::brightnessDown, [](auto &c) { c.chainSteps = { delayStep(0) }; }, true },
        { "companion bundle identifier", FKey::f1, KeyAction::brightnessDown,
            [](auto &c) { c.quickFlipCompanionBundleId = u"com.apple.Terminal"_s; }, true },
        { "shortcut with a key code", FKey::f1, KeyAction::brightnessDown, [](auto &c) { c.customShortcut = kCmdC; },
            true },
        { "shortcut with only a key text", FKey::f1, KeyAction::brightnessDown,
            [](auto &c) { c.customShortcuts = { shortcut(u"a"_s, 0) }; }, true },
        { "keyless single shortcut", FKey::f1, KeyAction::brightnessDown, [](auto &c) { c.customShortcut = kKeyless; },
            false },
        { "keyless shortcuts in the list", FKey::f1, KeyAction::brightnessDown,
            [](auto &c) {
                // A list that is not empty is not enough; at least one entry must have a key.
                c.customShortcuts = { kKeyless, kKeyless };
            },
            false },
        { "keyboard shortcut action without shortcuts", FKey::f1, KeyAction::keyboardShortcut,
            [](auto &c) { c.customShortcut = kKeyless; }, true },
        { "native default of a special key", FKey::capsLock, KeyAction::nativeCapsLock,
            [](auto &c) { c.screenCaptureMode = ScreenCaptureMode::window; }, false },
        { "another native action on a special key", FKey::capsLock, KeyAction::nativeFnGlobe, [](auto &) {}, true },
        { "unassigned extended key", FKey::f13, KeyAction::unassigned, [](auto &) {}, false },
        { "extended key with an action", FKey::f19, KeyAction::mute, [](auto &) {}, true },
        { "default of F10", FKey::f10, KeyAction::mute, [](auto &) {}, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ConfiguredAction config(c.action);
        c.edit(config);
        EXPECT_EQ(config.isEffectivelyCustom(c.key), c.effective);
    }
}

// Fixes the one-line title of a configuration. Where an option is unset, empty or keyless, the
// title falls back to the action's general name, as with "Open Application" for an empty
// application name.
TEST(ConfiguredAction, DisplayTitleByActionAndOptions)
{
    // Builds a configuration in a single expression, so that it can stand inside a table row. It
    // edits fields after construction; rows that need the shortcut pair filled in pass the field
    // struct to the constructor instead.
    const auto with = [](KeyAction action, const std::function<void(ConfiguredAction &)> &edit) {
        ConfiguredAction config(action);
        edit(config);
        return config;
    };
    const struct {
        // Shortcut rows count playable keys only, so kCmdC beside kKeyless reads as the single
        // "Shortcut (⌘ C)". With two or more keys the title gives their number, the playback label
        // and the keys joined by " + ", with the key text in capitals, so "tab" shows as "TAB".
        ConfiguredAction config;
        // A snippet of up to 14 characters is shown whole; a longer one is cut to 12 plus "...",
        // so the 15 of "fifteen chars!!" become "fifteen char...". Characters are counted as a
        // reader sees them. The row ending in "ok" has 14 of these though it takes 20 UTF-16
        // units, and a count in units would cut it, possibly inside an emoji or between a letter
        // and its accent.
        QString expected;
    } cases[] = {
        { ConfiguredAction(KeyAction::screenCapture), u"Screen capture (Region → Clipboard)"_s },
        { with(KeyAction::screenCapture,
              [](auto &c) {
                  // Changes mode and destination together, since the title shows both, as "Window
                  // → File".
                  c.screenCaptureMode = ScreenCaptureMode::window;
                  c.screenCaptureDestination = ScreenCaptureDestination::file;
              }),
            u"Screen capture (Window → File)"_s },
        { with(KeyAction::screenCapture, [](auto &c) { c.screenCaptureMode = ScreenCaptureMode::screen; }),
            u"Screen capture (Screen → Clipboard)"_s },
        { ConfiguredAction(KeyAction::screenshotArea), u"Screen capture"_s },
        { ConfiguredAction(KeyAction::screenshotFull), u"Screen capture (Full)"_s },
        { ConfiguredAction(KeyAction::keyboardShortcut), u"Keyboard shortcut"_s },
        { with(KeyAction::keyboardShortcut, [](auto &c) { c.customShortcut = kKeyless; }), u"Keyboard shortcut"_s },
        { with(KeyAction::keyboardShortcut, [](auto &c) { c.customShortcuts = { kKeyless }; }),
            u"Keyboard shortcut"_s },
        { ConfiguredAction({ .action = KeyAction::keyboardShortcut, .customShortcut = kCmdC }), u"Shortcut (⌘ C)"_s },
        { ConfiguredAction({ .action = KeyAction::keyboardShortcut, .customShortcuts = { kCmdC, kKeyless } }),
            u"Shortcut (⌘ C)"_s },
        { ConfiguredAction({ .action = KeyAction::keyboardShortcut, .customShortcuts = { kCmdC, kCmdV } }),
            u"Shortcut [2 keys (Simultaneous): ⌘ C + ⌘ V]"_s },
        { ConfiguredAction({ .action = KeyAction::keyboardShortcut,
              .customShortcuts = { kCmdC, kOptTab, kCmdV },
              .multiKeyMode = MultiKeyPlaybackMode::sequential }),
            u"Shortcut [3 keys (Sequence): ⌘ C + ⌥ TAB + ⌘ V]"_s },
        { ConfiguredAction(KeyAction::openApplication), u"Open Application"_s },
        { with(KeyAction::openApplication, [](auto &c) { c.customAppName = u""_s; }), u"Open Application"_s },
        { with(KeyAction::openApplication, [](auto &c) { c.customAppName = u"Xcode"_s; }),
            u"Open Application (Xcode)"_s },
        { ConfiguredAction(KeyAction::openWebURL), u"Open Website URL"_s },
        { with(KeyAction::openWebURL, [](auto &c) { c.customURL = u"https://example.org/x"_s; }),
            u"Open URL (https://example.org/x)"_s },
        { ConfiguredAction(KeyAction::textSnippet), u"Insert Text Snippet"_s },
        { with(KeyAction::textSnippet, [](auto &c) { c.textSnippet = u""_s; }), u"Insert Text Snippet"_s },
        { with(KeyAction::textSnippet, [](auto &c) { c.textSnippet = u"fourteen chars"_s; }),
            u"Text Snippet (\"fourteen chars\")"_s },
        { with(KeyAction::textSnippet, [](auto &c) { c.textSnippet = u"fifteen chars!!"_s; }),
            u"Text Snippet (\"fifteen char...\")"_s },
        { with(KeyAction::textSnippet, [](auto &c) { c.textSnippet = u"Grüße 👋🏾 e\u0301e\u0301e\u0301 ok"_s; }),
            u"Text Snippet (\"Grüße 👋🏾 e\u0301e\u0301e\u0301 ok\")"_s },
        { with(
              KeyAction::textSnippet, [](auto &c) { c.textSnippet = u"Grüße 👋🏾 e\u0301e\u0301e\u0301 ok!"_s; }),
            u"Text Snippet (\"Grüße 👋🏾 e\u0301e\u0301e\u0301 ...\")"_s },
        { ConfiguredAction(KeyAction::clipboardHistory), u"Clipboard History"_s },
        { ConfiguredAction(KeyAction::quickAppFlip), u"Quick-Flip Apps"_s },
        { with(KeyAction::quickAppFlip, [](auto &c) { c.quickFlipCompanionAppName = u""_s; }), u"Quick-Flip Apps"_s },
        { with(KeyAction::quickAppFlip, [](auto &c) { c.quickFlipCompanionAppName = u"Terminal"_s; }),
            u"Quick-Flip (Terminal)"_s },
        { ConfiguredAction(KeyAction::actionChain), u"Action Chain (0 Steps)"_s },
        { with(KeyAction::actionChain, [](auto &c) { c.chainSteps = { delayStep(1) }; }), u"Action Chain (1 Steps)"_s },
        { with(KeyAction::actionChain,
              [](auto &c) {
                  c.chainSteps = { delayStep(1), delayStep(2), delayStep(3) };
              }),
            u"Action Chain (3 Steps)"_s },
        { ConfiguredAction(KeyAction::floatingScratchpad), u"Quick Scratchpad"_s },
        { ConfiguredAction(KeyAction::forceQuit), u"Force Quit (Frontmost App)"_s },
        { with(KeyAction::forceQuit, [](auto &c) { c.forceQuitMode = ForceQuitMode::systemDialog; }),
            u"Force Quit (System Dialog ⌥⌘⎋)"_s },
        { ConfiguredAction(KeyAction::snapWindowMaximize), u"Maximize window (not full screen)"_s },
        // Options an action does not read change nothing in its title.
        { with(KeyAction::copy, [](auto &c) { c.textSnippet = u"x"_s; }), u"Copy"_s },
        { ConfiguredAction(KeyAction::delete_), u"Delete"_s },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        // Compares the full string, so punctuation, arrows and capitals are part of what is fixed.
        EXPECT_EQ(c.config.displayTitle(), c.expected);
    }
}

// Fixes the short lines that describe a configuration. Their number depends on the action: screen
// capture gives four, many give a heading and a detail, and some give one. Wording and cut lengths
// differ from displayTitle(), so a change to one method must not be carried over to the other
// unchecked.
TEST(ConfiguredAction, SummaryLinesByActionAndOptions)
{
    const auto with = [](KeyAction action, const std::function<void(ConfiguredAction &)> &edit) {
        ConfiguredAction config(action);
        edit(config);
        return config;
    };
    // Goes through the field struct, so the single shortcut is filled from the list as well. The
    // rows therefore describe configurations whose two shortcut fields agree.
    const auto shortcuts = [](QList<CustomShortcut> list, MultiKeyPlaybackMode mode) {
        return ConfiguredAction(
            { .action = KeyAction::keyboardShortcut, .customShortcuts = std::move(list), .multiKeyMode = mode });
    };
    const auto seq = MultiKeyPlaybackMode::sequential;
    const auto sim = MultiKeyPlaybackMode::simultaneous;
    const struct {
        ConfiguredAction config;
        // Snippets have a tighter limit here than in the title: 12 characters stay whole, while 13
        // are cut to 10 plus "...", so "thirteen char" gives "thirteen c...". The flag row holds
        // 13 flags of two code points each and must keep 10 whole flags. Application names are not
        // cut at these lengths: "Visual Studio Code Insiders" stays complete with its 27
        // characters.
        QStringList expected;
    } cases[] = {
        { ConfiguredAction(KeyAction::screenCapture),
            { u"Screen capture"_s, u"Capture"_s, u"Region to"_s, u"Clipboard"_s } },
        { with(KeyAction::screenCapture,
              [](auto &c) {
                  // The mode shares its line with the word "to" and the destination gets a line of
                  // its own, so this pair reads "Screen to", then "File".
                  c.screenCaptureMode = ScreenCaptureMode::screen;
                  c.screenCaptureDestination = ScreenCaptureDestination::file;
              }),
            { u"Screen capture"_s, u"Capture"_s, u"Screen to"_s, u"File"_s } },
        { ConfiguredAction(KeyAction::screenshotArea), { u"Screen capture"_s } },
        { ConfiguredAction(KeyAction::screenshotFull), { u"Screen capture (Full)"_s } },
        { ConfiguredAction(KeyAction::toggleMicMute), { u"Microphone"_s, u"Mute Toggle"_s } },
        { ConfiguredAction(KeyAction::showActionsRing), { u"Actions Ring"_s, u"Quick Menu"_s } },
        { ConfiguredAction(KeyAction::keyboardShortcut), { u"Shortcut"_s, u"Press to record"_s } },
        { with(KeyAction::keyboardShortcut, [](auto &c) { c.customShortcut = kKeyless; }),
            { u"Shortcut"_s, u"Press to record"_s } },
        { shortcuts({ kCmdC }, seq), { u"Shortcut"_s, u"⌘ C"_s } },
        // "⌘ C + ⌘ V + ⌥ X" is 15 characters, "⌘ C + ⌘ V + ⌥ XY" 16: both whole.
        { shortcuts({ kCmdC, kCmdV, shortcut(u"x"_s, 7, false, true) }, sim),
            { u"3 Keys (Simultaneous)"_s, u"⌘ C + ⌘ V + ⌥ X"_s } },
        { shortcuts({ kCmdC, kCmdV, shortcut(u"xy"_s, 7, false, true) }, seq),
            { u"3 Keys (Sequence)"_s, u"⌘ C + ⌘ V + ⌥ XY"_s } },
        // Seventeen characters: cut to fourteen.
        { shortcuts({ kCmdC, kCmdV, shortcut(u"xyz"_s, 7, false, true) }, seq),
            { u"3 Keys (Sequence)"_s, u"⌘ C + ⌘ V + ⌥ ..."_s } },
        { shortcuts({ kCmdC, kOptTab }, sim), { u"2 Keys (Simultaneous)"_s, u"⌘ C + ⌥ TAB"_s } },
        { ConfiguredAction(KeyAction::openApplication), { u"Open App"_s, u"Select App"_s } },
        { with(KeyAction::openApplication, [](auto &c) { c.customAppName = u""_s; }),
            { u"Open App"_s, u"Select App"_s } },
        { with(KeyAction::openApplication, [](auto &c) { c.customAppName = u"Visual Studio Code Insiders"_s; }),
            { u"Open App"_s, u"Visual Studio Code Insiders"_s } },
        { ConfiguredAction(KeyAction::openWebURL), { u"Open Website"_s, u"Enter URL"_s } },
        { with(KeyAction::openWebURL, [](auto &c) { c.customURL = u"https://example.org/path/x"_s; }),
            { u"Open Website"_s, u"example.org"_s } },
        { with(KeyAction::openWebURL, [](auto &c) { c.customURL = u"http://example.org"_s; }),
            { u"Open Website"_s, u"example.org"_s } },
        { with(KeyAction::openWebURL, [](auto &c) { c.customURL = u"example.org"_s; }),
            { u"Open Website"_s, u"example.org"_s } },
        // The scheme markers go wherever they stand, in any letter case, as the address keeps its scheme.
        { with(KeyAction::openWebURL, [](auto &c) { c.customURL = u"a.example/https://b"_s; }),
            { u"Open Website"_s, u"a.example"_s } },
        { with(KeyAction::openWebURL, [](auto &c) { c.customURL = u"xhttp://host/p"_s; }),
            { u"Open Website"_s, u"xhost"_s } },
        { with(KeyAction::openWebURL, [](auto &c) { c.customURL = u"HTTPS://Host/p"_s; }),
            { u"Open Website"_s, u"Host"_s } },
        { with(KeyAction::openWebURL, [](auto &c) { c.customURL = u"HTTP://EXAMPLE.COM"_s; }),
            { u"Open Website"_s, u"EXAMPLE.COM"_s } },
        { with(KeyAction::openWebURL, [](auto &c) { c.customURL = u"https:///path"_s; }),
            { u"Open Website"_s, u""_s } },
        { ConfiguredAction(KeyAction::aiAssistant), { u"AI Assistant"_s, u"Prompt Selection"_s } },
        { ConfiguredAction(KeyAction::textSnippet), { u"Insert Text"_s, u"Custom text"_s } },
        { with(KeyAction::textSnippet, [](auto &c) { c.textSnippet = u"twelve chars"_s; }),
            { u"Insert Text"_s, u"\"twelve chars\""_s } },
        { with(KeyAction::textSnippet, [](auto &c) { c.textSnippet = u"thirteen char"_s; }),
            { u"Insert Text"_s, u"\"thirteen c...\""_s } },
        { with(KeyAction::textSnippet, [](auto &c) { c.textSnippet = u"🇩🇪🇫🇷🇮🇹🇪🇸🇵🇹🇳🇱🇧🇪🇦🇹🇨🇭🇵🇱🇨🇿🇩🇰🇸🇪"_s; }),
            { u"Insert Text"_s, u"\"🇩🇪🇫🇷🇮🇹🇪🇸🇵🇹🇳🇱🇧🇪🇦🇹🇨🇭🇵🇱...\""_s } },
        { ConfiguredAction(KeyAction::clipboardHistory), { u"Clipboard"_s, u"History HUD"_s } },
        { ConfiguredAction(KeyAction::quickAppFlip), { u"Quick-Flip"_s, u"Recent Apps"_s } },
        { with(KeyAction::quickAppFlip, [](auto &c) { c.quickFlipCompanionAppName = u""_s; }),
            { u"Quick-Flip"_s, u""_s } },
        { with(KeyAction::quickAppFlip, [](auto &c) { c.quickFlipCompanionAppName = u"Xcode"_s; }),
            { u"Quick-Flip"_s, u"Xcode"_s } },
        { ConfiguredAction(KeyAction::actionChain), { u"Action Chain"_s, u"0 Steps"_s } },
        { with(KeyAction::actionChain,
              [](auto &c) {
                  // The second line gives the number of steps and nothing about their content. For
                  // quick flip, by contrast, the second line is the companion's name: an unset
                  // name gives "Recent Apps" and an empty one gives an empty line.
                  c.chainSteps = { delayStep(1), delayStep(2) };
              }),
            { u"Action Chain"_s, u"2 Steps"_s } },
        { ConfiguredAction(KeyAction::floatingScratchpad), { u"Scratchpad"_s, u"Floating HUD"_s } },
        { ConfiguredAction(KeyAction::snapWindowLeft), { u"Snap Window"_s, u"Left Half"_s } },
        { ConfiguredAction(KeyAction::snapWindowRight), { u"Snap Window"_s, u"Right Half"_s } },
        { ConfiguredAction(KeyAction::snapWindowMaximize), { u"Snap Window"_s, u"Maximize (Not Full Screen)"_s } },
        { ConfiguredAction(KeyAction::forceQuit), { u"Force Quit"_s, u"Frontmost App"_s } },
        { with(KeyAction::forceQuit, [](auto &c) { c.forceQuitMode = ForceQuitMode::systemDialog; }),
            { u"Force Quit"_s, u"System Dialog (⌥⌘⎋)"_s } },
        { ConfiguredAction(KeyAction::restart), { u"Restart Mac"_s, u"Reboot System"_s } },
        { ConfiguredAction(KeyAction::shutDown), { u"Shut Down"_s, u"Power Off Mac"_s } },
        { ConfiguredAction(KeyAction::sleepDevice), { u"Sleep Mac"_s, u"System Standby"_s } },
        { ConfiguredAction(KeyAction::sleepDisplay), { u"Sleep Display"_s, u"Screen Off"_s } },
        { ConfiguredAction(KeyAction::toggleFullscreen), { u"Full Screen"_s, u"Toggle Space"_s } },
        { ConfiguredAction(KeyAction::playPause), { u"Play / Pause"_s } },
        { ConfiguredAction(KeyAction::nativeSection), { u"Section (§/±)"_s } },
    };
    for (const auto &c : cases) {
        // Rows have no name of their own, so the expected lines serve to identify the failing one.
        SCOPED_TRACE(describe(c.expected));
        // Streams the actual lines in the same joined form as the trace, so both can be compared
        // by eye.
        EXPECT_EQ(c.config.summaryLines(), c.expected) << describe(c.config.summaryLines());
    }
}

// Checks that a difference in any one listed field makes two configurations unequal. A field added
// to ConfiguredAction needs its own edit here, as nothing in this test notices one that is left
// out.
TEST(ConfiguredAction, EqualityTakesEveryField)
{
    using Edit = std::function<void(ConfiguredAction &)>;
    // Each edit must produce a value that differs from the base. Setting an optional to an empty
    // string is enough, because unset and empty are different values to the comparison, although
    // isEffectivelyCustom() treats them alike.
    const Edit edits[] = {
        [](auto &c) { c.action = KeyAction::paste; },
        [](auto &c) { c.screenCaptureMode = ScreenCaptureMode::window; },
        [](auto &c) { c.screenCaptureDestination = ScreenCaptureDestination::file; },
        [](auto &c) { c.forceQuitMode = ForceQuitMode::systemDialog; },
        [](auto &c) { c.customShortcut = kCmdV; },
        [](auto &c) { c.customShortcuts.append(kCmdV); },
        [](auto &c) { c.customShortcuts[0].shift = true; },
        [](auto &c) { c.multiKeyMode = MultiKeyPlaybackMode::sequential; },
        [](auto &c) { c.textSnippet = u""_s; },
        [](auto &c) { c.customURL = u""_s; },
        [](auto &c) { c.customAppName = u""_s; },
        [](auto &c) { c.customAppBundleId = u""_s; },
        [](auto &c) { c.customAppPath = u""_s; },
        [](auto &c) { c.chainSteps.append(delayStep(0)); },
        [](auto &c) { c.chainSteps[0].delayMs = 11; },
        [](auto &c) { c.quickFlipCompanionBundleId = u""_s; },
        [](auto &c) { c.quickFlipCompanionAppName = u""_s; },
    };
    // The base needs one shortcut and one step because some edits change element 0 of those lists.
    // The constructor also sets the single shortcut to kCmdC, so assigning kCmdV is a real change,
    // as is moving the delay from 10 to 11.
    const ConfiguredAction base(
        { .action = KeyAction::copy, .customShortcuts = { kCmdC }, .chainSteps = { delayStep(10) } });
    for (std::size_t i = 0; i < std::size(edits); ++i) {
        SCOPED_TRACE(i);
        // A new copy for each edit keeps the changes from adding up; otherwise the first
        // difference would hide a later field that the comparison ignores. The copy keeps all ids,
        // so it equals the base until it is edited.
        ConfiguredAction changed = base;
        EXPECT_EQ(changed, base);
        edits[i](changed);
        EXPECT_NE(changed, base);
    }
}

// Fixes the strings that stand for the option values, and that reading them back is exact.
// Changing one of them means that text written with the old form is no longer recognised by
// fromRaw().
TEST(ConfiguredAction, OptionEnumerationsReadExactlyTheirRawValues)
{
    EXPECT_EQ(rawValue(ScreenCaptureMode::screen), u"Screen"_s);
    EXPECT_EQ(rawValue(ScreenCaptureMode::window), u"Window"_s);
    EXPECT_EQ(rawValue(ScreenCaptureMode::region), u"Region"_s);
    EXPECT_EQ(rawValue(ScreenCaptureDestination::clipboard), u"Clipboard"_s);
    EXPECT_EQ(rawValue(ScreenCaptureDestination::file), u"File"_s);
    // The raw value has a small "a" in "app", while the titles and summaries say "Frontmost App".
    // The two strings are separate and must not be merged.
    EXPECT_EQ(rawValue(ForceQuitMode::activeApp), u"Frontmost app"_s);
    EXPECT_EQ(rawValue(ForceQuitMode::systemDialog), u"Force Quit dialog (⌥⌘⎋)"_s);
    EXPECT_EQ(rawValue(MultiKeyPlaybackMode::simultaneous), u"simultaneous"_s);
    EXPECT_EQ(rawValue(MultiKeyPlaybackMode::sequential), u"sequential"_s);

    // Writing a value and reading it back must return the same value. fromRaw() gives an optional,
    // so an unrecognised string compares unequal and fails the check.
    for (const auto mode : allCases<ScreenCaptureMode>())
        EXPECT_EQ(fromRaw<ScreenCaptureMode>(rawValue(mode)), mode);
    for (const auto destination : allCases<ScreenCaptureDestination>())
        EXPECT_EQ(fromRaw<ScreenCaptureDestination>(rawValue(destination)), destination);
    for (const auto mode : allCases<ForceQuitMode>())
        EXPECT_EQ(fromRaw<ForceQuitMode>(rawValue(mode)), mode);
    for (const auto mode : allCases<MultiKeyPlaybackMode>())
        EXPECT_EQ(fromRaw<MultiKeyPlaybackMode>(rawValue(mode)), mode);
    EXPECT_EQ(allCases<ScreenCaptureMode>().size(), 3u);
    // The list of cases starts with screen although a new configuration defaults to region, so the
    // first case must not be taken for the default.
    EXPECT_EQ(allCases<ScreenCaptureMode>().front(), ScreenCaptureMode::screen);

    // Near misses must be refused: a different letter case, a display label such as "Frontmost
    // App", or the enumerator's own name "activeApp". There is no fallback to a default value; the
    // result is empty and the caller has to deal with it.
    EXPECT_EQ(fromRaw<ScreenCaptureMode>(u"window"), std::nullopt);
    EXPECT_EQ(fromRaw<ScreenCaptureDestination>(u"clipboard"), std::nullopt);
    EXPECT_EQ(fromRaw<ForceQuitMode>(u"Frontmost App"), std::nullopt);
    EXPECT_EQ(fromRaw<ForceQuitMode>(u"activeApp"), std::nullopt);
    EXPECT_EQ(fromRaw<MultiKeyPlaybackMode>(u"Sequential"), std::nullopt);

    // Each playback mode has several texts besides its raw value. The short label is the wording
    // found in shortcut titles and summaries, where sequential reads "Sequence" and not "In
    // sequence" or "sequential".
    EXPECT_EQ(title(MultiKeyPlaybackMode::simultaneous), u"All at once"_s);
    EXPECT_EQ(subtitle(MultiKeyPlaybackMode::simultaneous), u"Fires all keys together at the same time"_s);
    EXPECT_EQ(shortLabel(MultiKeyPlaybackMode::simultaneous), u"Simultaneous"_s);
    EXPECT_EQ(icon(MultiKeyPlaybackMode::simultaneous), u"bolt.horizontal.fill"_s);
    EXPECT_EQ(title(MultiKeyPlaybackMode::sequential), u"In sequence"_s);
    EXPECT_EQ(subtitle(MultiKeyPlaybackMode::sequential), u"Fires each key one after another in order"_s);
    EXPECT_EQ(shortLabel(MultiKeyPlaybackMode::sequential), u"Sequence"_s);
    EXPECT_EQ(icon(MultiKeyPlaybackMode::sequential), u"arrow.right.circle.fill"_s);
}

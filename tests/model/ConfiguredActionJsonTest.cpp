/*
 * Checks how configured actions, their shortcuts and their chain steps are written to JSON and
 * read back. Two kinds of reader are covered: the lenient ones replace a damaged field by its
 * default and fail only when the value as a whole has the wrong type, while the chain step reader
 * refuses a step for one bad field and says which. The two meet in a configured action, whose
 * chain is dropped whole when one of its steps is refused. The helpers turn short JSON texts into
 * values, so each case shows the stored form itself.
 */
#include "Tobrin/model/ConfiguredActionJson.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace tobrin;
using namespace Qt::Literals::StringLiterals;

namespace {

// Any JSON value, scalars included, from its text.
QJsonValue json(const char *text)
{
    QJsonParseError error {};
    // QJsonDocument takes just an array or an object at the top, so the text is wrapped in an
    // array and its one element taken out again.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + QByteArray(text) + "]", &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
    return doc.array().at(0);
}

// Given in lower case here and in upper case in the JSON texts, so comparisons cover both reading
// either case and writing upper case.
const QUuid kId1 = QUuid::fromString(u"6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b"_s);
const QUuid kId2 = QUuid::fromString(u"00000000-0000-0000-0000-000000000001"_s);

// The same shortcut as kShortcutText below; a change to one needs the same change in the other.
const CustomShortcut kCmdC { .id = kId1, .command = true, .keyCode = 8, .keyDisplay = u"c"_s };
// The extremes: every modifier set, the largest key code that can be read, 65535, and a key text
// that is present but empty.
const CustomShortcut kAllMods {
    .id = kId2, .command = true, .option = true, .control = true, .shift = true, .keyCode = 65535, .keyDisplay = u""_s
};

// The identifier is in upper case because written JSON is compared with this text, and JSON
// strings compare by case.
const char *const kShortcutText = R"({"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "command": true, "option": false,
                                      "control": false, "shift": false, "keyCode": 8, "keyDisplay": "c"})";

// For texts that must read. If one does not, the failure is recorded and an unassigned action
// returned, so the caller goes on without touching an empty optional.
ConfiguredAction read(const char *text)
{
    QString error;
    const auto config = readConfiguredActionLenient(json(text), &error);
    EXPECT_TRUE(config) << text << ": " << error.toStdString();
    return config.value_or(ConfiguredAction(KeyAction::unassigned));
}

// Starts from the defaults of the action, so each case spells out just the fields it is about.
ConfiguredAction withEdit(KeyAction action, const std::function<void(ConfiguredAction &)> &edit)
{
    ConfiguredAction config(action);
    edit(config);
    return config;
}

} // namespace

// Optional fields that are not set are left out, not written as null, while the two lists are
// written even when empty.
TEST(ConfiguredActionJson, WritesTheDefaultRecordWithOnlyTheAlwaysWrittenKeys)
{
    const QJsonObject written = writeConfiguredAction(ConfiguredAction(KeyAction::mute));
    EXPECT_EQ(written,
        json(R"({"action": "mute", "screenCaptureMode": "Region", "screenCaptureDestination": "Clipboard",
                               "forceQuitMode": "Frontmost app", "customShortcuts": [], "multiKeyMode": "simultaneous",
                               "chainSteps": []})")
            .toObject());
}

TEST(ConfiguredActionJson, WritesEveryPresentFieldAndUpperCaseIdentifiers)
{
    // The step carries contents that its type does not call for and a negative delay; the writer
    // passes both on without dropping or clamping them.
    const ActionChainStep step { .id = kId2,
        .type = ActionChainStepType::keyAction,
        .customShortcut = kCmdC,
        .textSnippet = u""_s,
        .customURL = u"https://x"_s,
        .delayMs = -5,
        .keyAction = KeyAction::delete_ };
    // The single customShortcut is not given here, but the expected text has it, equal to the
    // first in the list. The empty textSnippet is also expected, as an empty string is present and
    // not absent.
    const ConfiguredAction config({ .action = KeyAction::forceQuit,
        .screenCaptureMode = ScreenCaptureMode::window,
        .screenCaptureDestination = ScreenCaptureDestination::file,
        .forceQuitMode = ForceQuitMode::systemDialog,
        .customShortcuts = { kCmdC },
        .multiKeyMode = MultiKeyPlaybackMode::sequential,
        .textSnippet = u""_s,
        .customURL = u"u"_s,
        .customAppName = u"n"_s,
        .customAppBundleId = u"b"_s,
        .customAppPath = u"/p"_s,
        .chainSteps = { step },
        .quickFlipCompanionBundleId = u"q"_s,
        .quickFlipCompanionAppName = u"Q"_s });
    const std::string shortcut = kShortcutText;
    // The raw string needs the delimiter j because the force quit text contains a closing
    // parenthesis followed by a quote, which would end a plain raw string.
    const std::string expectedText = R"j({"action": "force_quit", "screenCaptureMode": "Window",
        "screenCaptureDestination": "File", "forceQuitMode": "Force Quit dialog (⌥⌘⎋)",
        "customShortcut": )j"
        + shortcut + R"j(, "customShortcuts": [)j" + shortcut + R"j(],
        "multiKeyMode": "sequential", "textSnippet": "", "customURL": "u", "customAppName": "n",
        "customAppBundleId": "b", "customAppPath": "/p",
        "chainSteps": [{"id": "00000000-0000-0000-0000-000000000001", "type": "key_action",
                        "customShortcut": )j"
        + shortcut + R"j(, "textSnippet": "", "customURL": "https://x",
                        "delayMs": -5, "keyAction": "delete"}],
        "quickFlipCompanionBundleId": "q", "quickFlipCompanionAppName": "Q"})j";
    const QJsonObject expected = json(expectedText.c_str()).toObject();
    EXPECT_EQ(writeConfiguredAction(config), expected);
}

TEST(ConfiguredActionJson, EveryFieldSurvivesAWriteAndARead)
{
    using Edit = std::function<void(ConfiguredAction &)>;
    // The delay is 2^53 + 1, which a double cannot hold: it would come back as 9007199254740992 if
    // it passed through one.
    const ActionChainStep fullStep { .id = kId1,
        .type = ActionChainStepType::shortcut,
        .customShortcut = kAllMods,
        .textSnippet = u"t"_s,
        .customURL = u"u"_s,
        .delayMs = 9007199254740993LL,
        .keyAction = KeyAction::screenshotFull };
    const struct {
        const char *name;
        KeyAction action;
        Edit edit;
    } cases[] = {
        { "defaults", KeyAction::copy, [](auto &) {} },
        { "capture options", KeyAction::screenCapture,
            [](auto &c) {
                c.screenCaptureMode = ScreenCaptureMode::screen;
                c.screenCaptureDestination = ScreenCaptureDestination::file;
            } },
        { "force quit dialog", KeyAction::forceQuit, [](auto &c) { c.forceQuitMode = ForceQuitMode::systemDialog; } },
        { "shortcut list with another single one", KeyAction::keyboardShortcut,
            [](auto &c) {
                // The single shortcut is the last in the list, not the first, so a reader that
                // always derived it from the list would be caught. The repeated entry must stay
                // repeated.
                c.customShortcut = kAllMods;
                c.customShortcuts = { kCmdC, kCmdC, kAllMods };
                c.multiKeyMode = MultiKeyPlaybackMode::sequential;
            } },
        { "keyless shortcut kept as stored", KeyAction::keyboardShortcut,
            [](auto &c) {
                // With no key set the shortcut is still kept, along with its identifier, and not
                // treated as absent.
                c.customShortcut = CustomShortcut { .id = kId2 };
                c.customShortcuts = { *c.customShortcut };
            } },
        { "empty strings", KeyAction::openApplication,
            [](auto &c) {
                // Each of these must come back as an empty string; if the writer or reader took
                // empty for absent, the comparison with the original would fail.
                c.textSnippet = c.customURL = c.customAppName = c.customAppBundleId = c.customAppPath
                    = c.quickFlipCompanionBundleId = c.quickFlipCompanionAppName = u""_s;
            } },
        { "texts with quotes, slashes, line breaks and emoji", KeyAction::textSnippet,
            [](auto &c) { c.textSnippet = u"\"Hi\" \\ / \n\t👋🏾 e\u0301 \u0000end"_s; } },
        { "application", KeyAction::openApplication,
            [](auto &c) {
                c.customAppName = u"Xcode"_s;
                c.customAppBundleId = u"com.apple.dt.Xcode"_s;
                c.customAppPath = u"/Applications/Xcode.app"_s;
            } },
        { "quick flip", KeyAction::quickAppFlip,
            [](auto &c) {
                c.quickFlipCompanionBundleId = u"com.apple.Terminal"_s;
                c.quickFlipCompanionAppName = u"Terminal"_s;
            } },
        { "every step kind", KeyAction::actionChain,
            [&](auto &c) {
                // One step of every type. Identifiers repeat on purpose, since the reader does not
                // ask for them to be unique, and delays of 0 and -1 are kept as they are.
                c.chainSteps = {
                    fullStep,
                    { .id = kId2, .type = ActionChainStepType::delay, .delayMs = 0 },
                    { .id = kId1, .type = ActionChainStepType::textSnippet, .textSnippet = u"x"_s, .delayMs = -1 },
                    { .id = kId2, .type = ActionChainStepType::openURL, .customURL = u"https://a.b/c?d=e"_s },
                    { .id = kId1, .type = ActionChainStepType::keyAction, .keyAction = KeyAction::delete_ },
                };
            } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ConfiguredAction original = withEdit(c.action, c.edit);
        // Through text as well, as the mappings file does.
        const QByteArray text = QJsonDocument(writeConfiguredAction(original)).toJson();
        // The error argument is left out here, so callers that do not need the reason may omit it.
        const auto back = readConfiguredActionLenient(QJsonDocument::fromJson(text).object());
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, original);
        // Writing what was read must give the same JSON again, so repeated loading and saving does
        // not change the file.
        EXPECT_EQ(writeConfiguredAction(*back), writeConfiguredAction(original));
    }
}

// An action may be stored as a bare string or as an object. The object form also accepts older
// names, such as "reboot" for restart, and in both forms an unknown name becomes the calculator
// instead of an error.
TEST(ConfiguredActionJson, ReadsActionNamesOfBothFormsAndOlderVersions)
{
    // In the object form a missing, null, numeric or array "action" is treated like an unknown
    // name, and its names are matched by exact case too: "Reboot" is not "reboot".
    const struct {
        const char *text;
        KeyAction action;
    } cases[] = {
        { R"("copy")", KeyAction::copy },
        { R"("delete")", KeyAction::delete_ },
        { R"("screenshot_area")", KeyAction::screenshotArea },
        // The bare form translates no older name and folds no case.
        { R"("sleep_mac")", KeyAction::calculator },
        { R"("reboot")", KeyAction::calculator },
        { R"("Copy")", KeyAction::calculator },
        { R"("")", KeyAction::calculator },
        { R"({"action": "copy"})", KeyAction::copy },
        { R"({"action": "screenshot_full"})", KeyAction::screenshotFull },
        { R"({"action": "sleep_mac"})", KeyAction::sleepDevice },
        { R"({"action": "sleep_computer"})", KeyAction::sleepDevice },
        { R"({"action": "system_sleep"})", KeyAction::sleepDevice },
        { R"({"action": "shut_down_mac"})", KeyAction::shutDown },
        { R"({"action": "shutdown"})", KeyAction::shutDown },
        { R"({"action": "power_off"})", KeyAction::shutDown },
        { R"({"action": "restart_mac"})", KeyAction::restart },
        { R"({"action": "reboot"})", KeyAction::restart },
        { R"({"action": "Reboot"})", KeyAction::calculator },
        { R"({"action": "sleepDevice"})", KeyAction::calculator },
        { R"({"action": "no_such_action"})", KeyAction::calculator },
        { R"({"action": null})", KeyAction::calculator },
        { R"({"action": 23})", KeyAction::calculator },
        { R"({"action": ["copy"]})", KeyAction::calculator },
        { R"({})", KeyAction::calculator },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // read() has already checked that the text was accepted, so an unknown name is shown to be
        // no failure.
        const ConfiguredAction config = read(c.text);
        // Every other field keeps its default.
        EXPECT_EQ(config, ConfiguredAction(c.action));
    }
}

// The value as a whole must be a string or an object; an array is refused even when its element
// would read by itself.
TEST(ConfiguredActionJson, FailsOnlyForValuesThatAreNeitherStringNorObject)
{
    for (const char *text :
        { "1", "0", "2.5", "true", "false", "null", "[]", R"(["copy"])", R"([{"action": "copy"}])" }) {
        SCOPED_TRACE(text);
        QString error;
        EXPECT_FALSE(readConfiguredActionLenient(json(text), &error));
        // Compares the beginning alone, as the rest of the message depends on the type that was
        // found.
        EXPECT_TRUE(error.startsWith(u"a configured action must be a string or an object"_s)) << error.toStdString();
    }
    // Undefined is what a lookup of a missing key gives in Qt, so a missing entry fails like a
    // wrong type.
    EXPECT_FALSE(readConfiguredActionLenient(QJsonValue(QJsonValue::Undefined)));
}

TEST(ConfiguredActionJson, DamagedFieldsTakeTheirDefaultsOneByOne)
{
    using Check = std::function<void(const ConfiguredAction &)>;
    // A copy action with defaults throughout: the result expected whenever each damaged field
    // falls back by itself.
    const ConfiguredAction plain(KeyAction::copy);
    // The texts are std::string and not const char * because some are joined from kShortcutText at
    // run time.
    const struct {
        const char *name;
        std::string text;
        Check check;
    } cases[] = {
        { "enumerations in another case", R"({"action": "copy", "screenCaptureMode": "window",
            "screenCaptureDestination": "file", "forceQuitMode": "frontmost app", "multiKeyMode": "Sequential"})",
            [&](const auto &c) { EXPECT_EQ(c, plain); } },
        { "enumerations of another type", R"({"action": "copy", "screenCaptureMode": 1,
            "screenCaptureDestination": null, "forceQuitMode": true, "multiKeyMode": ["sequential"]})",
            [&](const auto &c) { EXPECT_EQ(c, plain); } },
        { "one damaged enumeration leaves the others", R"j({"action": "copy", "screenCaptureMode": "Window",
            "screenCaptureDestination": "FILE", "forceQuitMode": "Force Quit dialog (⌥⌘⎋)",
            "multiKeyMode": "sequential"})j",
            [](const auto &c) {
                // The one field in the wrong case, "FILE", falls back to clipboard, and the three
                // sound ones around it keep their stored values.
                EXPECT_EQ(c.screenCaptureMode, ScreenCaptureMode::window);
                EXPECT_EQ(c.screenCaptureDestination, ScreenCaptureDestination::clipboard);
                EXPECT_EQ(c.forceQuitMode, ForceQuitMode::systemDialog);
                EXPECT_EQ(c.multiKeyMode, MultiKeyPlaybackMode::sequential);
            } },
        { "optional strings of another type or null", R"({"action": "copy", "textSnippet": 5, "customURL": null,
            "customAppName": true, "customAppBundleId": {}, "customAppPath": [], "quickFlipCompanionBundleId": 1.5,
            "quickFlipCompanionAppName": null})",
            [&](const auto &c) { EXPECT_EQ(c, plain); } },
        { "unknown keys are ignored", R"({"action": "copy", "colour": "red", "ACTION": "paste", "TextSnippet": "x"})",
            [&](const auto &c) { EXPECT_EQ(c, plain); } },
        { "a list element that is no object empties the list; the single one fills it",
            (std::string(R"({"action": "keyboard_shortcut", "customShortcuts": [1], "customShortcut": )")
                + kShortcutText + "}"),
            [](const auto &c) {
                // The damaged list is emptied first and then filled from the readable single
                // shortcut, so the two fields agree again.
                EXPECT_EQ(c.customShortcut, kCmdC);
                EXPECT_EQ(c.customShortcuts, QList<CustomShortcut> { kCmdC });
            } },
        { "one bad element among good ones empties the list",
            (std::string(R"({"action": "keyboard_shortcut", "customShortcuts": [)") + kShortcutText + R"(, "x"]})"),
            [](const auto &c) {
                // The good element is not rescued from a list with a bad one, and with no single
                // shortcut stored there is nothing to fill either field from.
                EXPECT_FALSE(c.customShortcut);
                EXPECT_TRUE(c.customShortcuts.isEmpty());
            } },
        { "the list alone gives the single one",
            (std::string(R"({"action": "keyboard_shortcut", "customShortcut": "x", "customShortcuts": [)")
                + kShortcutText + "]}"),
            [](const auto &c) {
                // The other direction: the single shortcut is a string and cannot be read, so it
                // is taken from the first in the list.
                EXPECT_EQ(c.customShortcut, kCmdC);
                EXPECT_EQ(c.customShortcuts, QList<CustomShortcut> { kCmdC });
            } },
        { "shortcut list of another type", R"({"action": "copy", "customShortcuts": {"0": {}}, "chainSteps": "none"})",
            [&](const auto &c) { EXPECT_EQ(c, plain); } },
        { "a chain step without delayMs drops the whole chain", R"({"action": "action_chain", "textSnippet": "kept",
            "chainSteps": [
              {"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "type": "delay", "delayMs": 100},
              {"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "type": "delay"},
              {"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "type": "delay", "delayMs": 100}]})",
            [](const auto &c) {
                // The first and third steps are sound, but the chain is kept whole or not at all,
                // so a partly readable chain does not run with a step missing. The fields outside
                // the chain are unaffected.
                EXPECT_EQ(c.action, KeyAction::actionChain);
                EXPECT_TRUE(c.chainSteps.isEmpty());
                EXPECT_EQ(c.textSnippet, u"kept"_s);
                // Still a customization, through its action.
                EXPECT_TRUE(c.isEffectivelyCustom(FKey::f1));
            } },
        { "an older action name in a step drops the chain", R"({"action": "action_chain", "chainSteps": [
              {"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "type": "key_action", "delayMs": 0,
               "keyAction": "reboot"}]})",
            [](const auto &c) { EXPECT_TRUE(c.chainSteps.isEmpty()); } },
        { "null optionals of a step count as absent", R"({"action": "action_chain", "chainSteps": [
              {"id": "6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b", "type": "open_url", "delayMs": 0, "customShortcut": null,
               "textSnippet": null, "customURL": "https://x", "keyAction": null, "extra": 1}]})",
            [](const auto &c) {
                // An ASSERT, because the next check indexes the first step. A null counts as
                // absent, whereas a value of a wrong type would have refused the step; the unknown
                // key "extra" is passed over.
                ASSERT_EQ(c.chainSteps.size(), 1);
                EXPECT_EQ(c.chainSteps[0],
                    (ActionChainStep {
                        .id = kId1, .type = ActionChainStepType::openURL, .customURL = u"https://x"_s, .delayMs = 0 }));
            } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The text goes through read(), so each of these damaged records must also be accepted as
        // a whole.
        c.check(read(c.text.c_str()));
    }
}

// Key codes must be whole numbers from 0 to 65535: 65535 reads, 65536 falls back to the default,
// and 8.0 counts as 8 while 8.5 does not. No conversion between types takes place, so 1 is not
// true and "8" is not 8.
TEST(ConfiguredActionJson, ShortcutReaderGivesDefaultsForMissingOrDamagedFields)
{
    const struct {
        const char *name;
        const char *text;
        CustomShortcut expected; // the id is checked apart
        bool keepsId;
    } cases[] = {
        { "complete", kShortcutText, kCmdC, true },
        { "lower-case identifier", R"({"id": "6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b", "keyCode": 8})", { .keyCode = 8 },
            true },
        { "empty object", "{}", {}, false },
        { "largest key code", R"({"keyCode": 65535})", { .keyCode = 65535 }, false },
        { "key code out of range", R"({"keyCode": 65536, "keyDisplay": "x"})", { .keyDisplay = u"x"_s }, false },
        { "negative key code", R"({"keyCode": -1})", {}, false },
        { "fractional key code", R"({"keyCode": 8.5})", {}, false },
        { "whole number written with a fraction", R"({"keyCode": 8.0})", { .keyCode = 8 }, false },
        { "Boolean key code", R"({"keyCode": true})", {}, false },
        { "key code as text", R"({"keyCode": "8"})", {}, false },
        { "flags that are not Booleans", R"({"command": 1, "option": "true", "control": null, "shift": true})",
            { .shift = true }, false },
        { "key text of another type", R"({"keyDisplay": 7, "command": true})", { .command = true }, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Not const, because the identifier is overwritten further down.
        auto shortcut = readCustomShortcutLenient(json(c.text));
        ASSERT_TRUE(shortcut);
        EXPECT_FALSE(shortcut->id.isNull());
        // A readable identifier is kept; in the other cases a new one is made, which cannot equal
        // kId1 in practice.
        EXPECT_EQ(shortcut->id == kId1, c.keepsId);
        // A fresh identifier differs on each read, so it is levelled with the expected one and the
        // comparison covers the remaining fields.
        shortcut->id = c.expected.id;
        EXPECT_EQ(*shortcut, c.expected);
    }
}

// The accepted form is narrower than that of QUuid::fromString, which also takes braces: here
// braces, missing hyphens or a letter beyond f make the text unreadable.
TEST(ConfiguredActionJson, UnreadableShortcutIdentifiersAreReplacedByFreshOnes)
{
    for (const char *text : { R"({})", R"({"id": null})", R"({"id": 5})", R"({"id": "not-a-uuid"})",
             R"({"id": "{6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b}"})", R"({"id": "6f1c2a3b4d5e4f608a7b9c0d1e2f3a4b"})",
             R"({"id": "6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4g"})" }) {
        SCOPED_TRACE(text);
        const auto first = readCustomShortcutLenient(json(text));
        // Reading the same text twice tells a newly made identifier from a fixed replacement,
        // which would be equal both times.
        const auto second = readCustomShortcutLenient(json(text));
        ASSERT_TRUE(first && second);
        EXPECT_FALSE(first->id.isNull());
        EXPECT_NE(first->id, second->id);
    }
    // The nil identifier is a valid one and is kept.
    const auto nil = readCustomShortcutLenient(json(R"({"id": "00000000-0000-0000-0000-000000000000"})"));
    ASSERT_TRUE(nil);
    // A check for a null QUuid is therefore not a way to tell that an identifier was missing.
    EXPECT_TRUE(nil->id.isNull());

    QString error;
    // Leniency is for fields: a value that is not an object at all is refused, and the message
    // names the type found.
    EXPECT_FALSE(readCustomShortcutLenient(json(R"("⌘ C")"), &error));
    EXPECT_EQ(error, u"a custom shortcut must be an object, not a string"_s);
}

// A chain step needs a UUID, a known type and an integer delay, and an optional field of the wrong
// type refuses the step too. The shortcut inside it is still read leniently, so an empty object
// passes while a string does not.
TEST(ConfiguredActionJson, ChainStepReaderIsStrict)
{
    // The delay may be any signed 64-bit integer. 250.0 is whole and reads, 1.5 does not, and
    // 9223372036854775808 is one past the largest. Types are matched by stored text, so
    // "textSnippet" is refused where "text_snippet" would read.
    const struct {
        const char *name;
        const char *text;
        const char *error; // empty when the step reads
    } cases[] = {
        { "minimal", R"({"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "type": "delay", "delayMs": 250})", "" },
        { "negative and large delays", R"({"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "type": "delay",
            "delayMs": -9007199254740993})",
            "" },
        { "the largest delay", R"({"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "type": "delay",
            "delayMs": 9223372036854775807})",
            "" },
        { "the smallest delay", R"({"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "type": "delay",
            "delayMs": -9223372036854775808})",
            "" },
        { "delay written with a zero fraction", R"({"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "type": "delay",
            "delayMs": 250.0})",
            "" },
        { "shortcut object read leniently", R"({"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "type": "shortcut",
            "delayMs": 0, "customShortcut": {}})",
            "" },
        { "not an object", R"(["delay"])", "a chain step must be an object, not an array" },
        { "missing id", R"({"type": "delay", "delayMs": 1})", "chain step: \"id\" must be a UUID string" },
        { "id that is no UUID", R"({"id": "step-1", "type": "delay", "delayMs": 1})",
            "chain step: \"id\" must be a UUID string" },
        { "missing type", R"({"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "delayMs": 1})",
            "chain step: \"type\" must be one of the step kinds" },
        { "type in another case", R"({"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "type": "Delay", "delayMs": 1})",
            "chain step: \"type\" must be one of the step kinds" },
        { "type by case name", R"({"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "type": "textSnippet",
            "delayMs": 1})",
            "chain step: \"type\" must be one of the step kinds" },
        { "missing delay", R"({"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "type": "delay"})",
            "chain step: \"delayMs\" must be an integer" },
        { "fractional delay", R"({"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "type": "delay", "delayMs": 1.5})",
            "chain step: \"delayMs\" must be an integer" },
        { "Boolean delay", R"({"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "type": "delay", "delayMs": true})",
            "chain step: \"delayMs\" must be an integer" },
        { "delay as text", R"({"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "type": "delay", "delayMs": "250"})",
            "chain step: \"delayMs\" must be an integer" },
        { "delay beyond 64 bits", R"({"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "type": "delay",
            "delayMs": 1e19})",
            "chain step: \"delayMs\" must be an integer" },
        { "delay just beyond 64 bits", R"({"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "type": "delay",
            "delayMs": 9223372036854775808})",
            "chain step: \"delayMs\" must be an integer" },
        { "delay of -1e300", R"({"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "type": "delay",
            "delayMs": -1e300})",
            "chain step: \"delayMs\" must be an integer" },
        { "null delay", R"({"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "type": "delay", "delayMs": null})",
            "chain step: \"delayMs\" must be an integer" },
        { "shortcut of another type", R"({"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "type": "shortcut",
            "delayMs": 0, "customShortcut": "⌘ C"})",
            "chain step: \"customShortcut\" cannot be read from a string" },
        { "text of another type", R"({"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "type": "text_snippet",
            "delayMs": 0, "textSnippet": 5})",
            "chain step: \"textSnippet\" cannot be read from a number" },
        { "URL of another type", R"({"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "type": "open_url",
            "delayMs": 0, "customURL": false})",
            "chain step: \"customURL\" cannot be read from a Boolean" },
        { "older action name", R"({"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "type": "key_action",
            "delayMs": 0, "keyAction": "reboot"})",
            "chain step: \"keyAction\" cannot be read from a string" },
        { "action of another type", R"({"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "type": "key_action",
            "delayMs": 0, "keyAction": 26})",
            "chain step: \"keyAction\" cannot be read from a number" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const auto step = readChainStepStrict(json(c.text), &error);
        // An empty expected message stands for success, so its first character being the
        // terminating zero means that a step must be returned.
        EXPECT_EQ(step.has_value(), *c.error == 0);
        // Compared in full, and for the steps that read this also checks that the error text stays
        // empty.
        EXPECT_EQ(error, QString::fromUtf8(c.error));
    }
    // Read as integers, to the last unit, and written back so.
    for (const qint64 delay :
        { qint64(-9007199254740993LL), std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min() }) {
        // Built from the integer's own digits, so the number enters the text without passing
        // through a double. -9007199254740993 would otherwise turn into -9007199254740992, and the
        // largest value would round up past the range.
        const QByteArray text = "{\"id\": \"6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B\", \"type\": \"delay\", \"delayMs\": "
            + QByteArray::number(delay) + "}";
        const auto step = readChainStepStrict(json(text.constData()));
        ASSERT_TRUE(step);
        EXPECT_EQ(step->delayMs, delay);
        // The compact form puts no space after the colon, which lets the key and the digits be
        // searched for as one piece. Searching the text, and not a parsed value, shows that the
        // digits themselves are exact.
        EXPECT_TRUE(QJsonDocument(writeChainStep(*step))
                        .toJson(QJsonDocument::Compact)
                        .contains(QByteArray(QByteArray("\"delayMs\":") + QByteArray::number(delay))));
    }
}

/*
 * Checks how key presses become stored shortcuts and how these are shown, edited and played. In
 * the first four tests a press goes through press() into handleKeyDown(), the recorder writes
 * through the card's store into F7's record, and the checks read the data back with stored() and
 * the visible rows with shown(). A press has an effect only after one of the start calls. The
 * usage count is compared before and after, as captures must leave it alone while presets and
 * removals raise it. The last test works on an in-memory store, so its list can hold an entry
 * without a key.
 */
#include "Tobrin/configuration_views/ShortcutRecorder.h"

#include "Tobrin/configuration_views/ActionPickerPresenter.h"
#include "Tobrin/configuration_views/OptionCardPresenter.h"
#include "configuration_views/MemoryShortcutStore.h"
#include "configuration_views/PickerWorld.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::test {
namespace {

// Each is one separate bit of the flags passed with a key press, so a test can combine them with
// |.
constexpr std::uint64_t kShift = 0x20000;
constexpr std::uint64_t kCommand = 0x100000;
constexpr std::uint64_t kCapsLock = 0x10000;

// The recorder wired to F7's record through the keyboard-shortcut card, as the picker shows it.
struct RecorderFixture : PickerWorld {
    // Members are built in the order they are declared: the card needs the picker, and the
    // recorder takes its store from the card. The profile, executor and scheduler come from the
    // base, which is complete before any of them.
    ActionPickerPresenter picker { profile, usage, executor, executor, sys.scheduler, FKey::f7 };
    OptionCardPresenter card { picker, OptionCard::keyboardShortcut };
    QList<std::pair<QList<CustomShortcut>, MultiKeyPlaybackMode>> &played = executor.plays;
    ShortcutRecorder recorder { card.shortcutStore(), sys.scheduler, executor };

    // Tapping the header selects the keyboard-shortcut action for F7. That counts one use, so
    // tests read the count after building the fixture and compare against that.
    RecorderFixture() { card.tapHeader(); }
    ConfiguredAction stored() const { return profile.actionConfig(FKey::f7); }
    QStringList shown() const
    {
        // One string per row, modifier chips first and the key last, joined by spaces: the chip ⌘
        // and the key P give "⌘ P".
        QStringList out;
        for (const auto &row : recorder.rows())
            out.append((row.chips + QStringList { row.keyText }).join(u' '));
        return out;
    }
    // The result tells whether the recorder took the key. False means the press is left to whoever
    // would handle it otherwise.
    bool press(std::uint16_t keyCode, std::uint64_t flags = 0, const QString &characters = {})
    {
        return recorder.handleKeyDown({ keyCode, flags, characters });
    }
};

TEST(ShortcutRecorder, SingleCaptureIgnoresAModifierAloneThenRecordsTheCombination)
{
    RecorderFixture f;
    QSignalSpy recording(&f.recorder, &ShortcutRecorder::recordingChanged);
    // Nothing is being recorded yet, so the key is not taken.
    EXPECT_FALSE(f.press(0, 0, u"a"_s));
    f.recorder.startSingleCapture();
    EXPECT_EQ(f.recorder.bannerPrompt(), u"Press key combo on keyboard..."_s);
    // The Shift key alone is swallowed but neither stored nor taken as the end of the capture; the
    // recorder goes on waiting for a real key.
    EXPECT_TRUE(f.press(56, kShift));
    EXPECT_TRUE(f.recorder.isRecording());
    EXPECT_TRUE(f.stored().customShortcuts.isEmpty());
    // Caps Lock is held as well, and the capture must still succeed. The carriage return has no
    // visible form, so the key is shown by name as "Return".
    EXPECT_TRUE(f.press(36, kShift | kCapsLock, u"\r"_s));
    EXPECT_FALSE(f.recorder.isRecording());
    // One signal for the start and one for the end; the modifier press in between adds none.
    EXPECT_EQ(recording.count(), 2);
    ASSERT_EQ(f.stored().customShortcuts.size(), 1);
    const CustomShortcut recorded = f.stored().customShortcuts.at(0);
    EXPECT_TRUE(recorded.shift);
    EXPECT_FALSE(recorded.command);
    EXPECT_EQ(recorded.keyCode, 36);
    EXPECT_EQ(recorded.keyDisplay, u"Return"_s);
    // The record holds the shortcut twice, as a list and as a single value, and the single one
    // must equal the first of the list.
    EXPECT_EQ(f.stored().customShortcut, recorded);
    // A second key only after a new start.
    EXPECT_FALSE(f.press(0, 0, u"a"_s));
}

TEST(ShortcutRecorder, KeyNamesCharactersAndCodes)
{
    struct Case {
        std::uint16_t keyCode;
        QString characters;
        QString display;
    };
    // Arrow and function keys arrive with private-use characters that can't be shown, so the key
    // code decides their name. Printable characters are shown as they are, and a key with neither
    // a name nor characters falls back to its code, such as Key(10).
    for (const Case &c : { Case { 123, u"\uF702"_s, u"←"_s }, Case { 96, u"\uF708"_s, u"F5"_s },
             Case { 21, u"4"_s, u"4"_s }, Case { 0, u"A"_s, u"A"_s }, Case { 10, QString(), u"Key(10)"_s },
             Case { 0, QString(), u"Key(0)"_s }, Case { 116, QString(), u"Page Up"_s } }) {
        SCOPED_TRACE(c.display.toStdString());
        EXPECT_EQ(ShortcutRecorder::formatKeyDisplay(c.characters, c.keyCode), c.display);
    }
    RecorderFixture f;
    f.recorder.startSingleCapture();
    // Nothing at all passes on; the same with Command held is recorded.
    EXPECT_FALSE(f.press(0));
    // A press that is refused leaves the capture open, so the next one can still complete it.
    EXPECT_TRUE(f.recorder.isRecording());
    EXPECT_TRUE(f.press(0, kCommand));
    // formatKeyDisplay() gives "Key(0)"; the row shows its text in capitals.
    EXPECT_EQ(f.shown(), QStringList({ u"⌘ KEY(0)"_s }));
}

TEST(ShortcutRecorder, SequenceAppendsUntilStoppedAndRerecordReplacesOneRow)
{
    RecorderFixture f;
    const qint64 uses = f.usage.useCount(KeyAction::keyboardShortcut);
    f.recorder.startSequenceCapture();
    EXPECT_FALSE(f.recorder.showsSequenceButton());
    // Three presses without a new start in between: each adds a row instead of ending the capture.
    for (auto [code, text] : { std::pair { 0, u"a"_s }, std::pair { 11, u"b"_s }, std::pair { 8, u"c"_s } })
        f.press(static_cast<std::uint16_t>(code), 0, text);
    EXPECT_TRUE(f.recorder.isRecording());
    EXPECT_EQ(f.shown(), QStringList({ u"A"_s, u"B"_s, u"C"_s }));
    EXPECT_EQ(f.recorder.testButtonText(), u"Test 3 Keys (Simultaneous)"_s);
    // The record button ends the sequence and starts a single capture.
    f.recorder.startSingleCapture();
    EXPECT_EQ(f.recorder.mode(), ShortcutRecorder::Mode::single);
    f.recorder.stopRecording();

    // The ids tell a replaced row from a kept one: re-recording row 1 must give it a new id and
    // leave the id of row 0 as it was.
    const QUuid first = f.stored().customShortcuts.at(0).id;
    const QUuid second = f.stored().customShortcuts.at(1).id;
    f.recorder.startRerecord(1);
    EXPECT_TRUE(f.recorder.rows().at(1).waiting);
    EXPECT_EQ(f.recorder.bannerPrompt(), u"Press new key combo..."_s);
    f.press(35, kCommand, u"p"_s);
    EXPECT_FALSE(f.recorder.isRecording());
    EXPECT_EQ(f.shown(), QStringList({ u"A"_s, u"⌘ P"_s, u"C"_s }));
    EXPECT_EQ(f.stored().customShortcuts.at(0).id, first);
    EXPECT_NE(f.stored().customShortcuts.at(1).id, second);

    // A row that went while waiting stores nothing and ends the recording.
    f.recorder.startRerecord(2);
    f.recorder.removeRow(2);
    f.recorder.removeRow(5);
    EXPECT_TRUE(f.recorder.isRecording());
    // Row 2 was removed while it waited, and index 5 never existed, so neither removal ended the
    // recording. This press has no row to go to: it closes the capture and the two remaining rows
    // stay unchanged.
    f.press(1, 0, u"s"_s);
    EXPECT_FALSE(f.recorder.isRecording());
    EXPECT_EQ(f.shown(), QStringList({ u"A"_s, u"⌘ P"_s }));
    // Every capture, re-record and removal was stored; captured keys are typed like a field and count no use,
    // the one removal that removed a row counts one.
    EXPECT_EQ(uses, 14); // the 13 seeded uses and the header press
    // Only removeRow(2) adds to the count, the call with index 5 does not. The three captured keys
    // and the re-record of row 1 add nothing.
    EXPECT_EQ(f.usage.useCount(KeyAction::keyboardShortcut), uses + 1);
}

TEST(ShortcutRecorder, PresetsWriteListAndModeAndTheSelectorFollowsTheCount)
{
    RecorderFixture f;
    const qint64 uses = f.usage.useCount(KeyAction::keyboardShortcut);
    const auto presets = ShortcutRecorder::presets();
    ASSERT_EQ(presets.size(), 5);
    // Presets are counted from 0, so 4 is the last of the five. It writes two keys together with
    // the sequential mode.
    f.recorder.applyPreset(4);
    EXPECT_EQ(f.shown(), QStringList({ u"⌘ C"_s, u"⌘ V"_s }));
    EXPECT_EQ(f.stored().multiKeyMode, MultiKeyPlaybackMode::sequential);
    EXPECT_TRUE(f.recorder.showsPlaybackSelector());
    EXPECT_EQ(f.recorder.playbackTitle(), u"TRIGGER BEHAVIOR (2 KEYS)"_s);
    EXPECT_EQ(f.recorder.playbackDescription(), u"Plays each of the 2 keys one after another in order."_s);
    // The badge counts keys and is there only for more than one; the single-key preset below takes
    // it away again.
    EXPECT_EQ(f.picker.entry(KeyAction::keyboardShortcut).badge->text, u"2 KEYS"_s);

    f.recorder.applyPreset(2);
    EXPECT_EQ(f.shown(), QStringList({ u"⌃ ⌥ SPACE"_s }));
    EXPECT_FALSE(f.recorder.showsPlaybackSelector());
    EXPECT_FALSE(f.picker.entry(KeyAction::keyboardShortcut).badge);
    EXPECT_EQ(f.recorder.testButtonText(), u"Test Key Shortcut"_s);

    // Clearing keeps the mode and the key customized.
    f.recorder.applyPreset(4);
    f.recorder.clear();
    // Both forms of the shortcut must go, or a cleared key would still have one to play.
    EXPECT_TRUE(f.stored().customShortcuts.isEmpty());
    EXPECT_FALSE(f.stored().customShortcut);
    EXPECT_EQ(f.stored().multiKeyMode, MultiKeyPlaybackMode::sequential);
    EXPECT_EQ(f.recorder.recordButtonText(), u"Click to record shortcut"_s);
    EXPECT_FALSE(f.recorder.showsClearButton());
    EXPECT_TRUE(f.profile.isCustomized(FKey::f7));
    // Three presets and the clearing, one use each.
    EXPECT_EQ(f.usage.useCount(KeyAction::keyboardShortcut), uses + 4);
}

TEST(ShortcutRecorder, TestPlaysValidKeysOnlyAndItsFeedbackClearsAfterTheFirstTest)
{
    // A list of its own, holding an entry without a key as a caller's list may.
    sim::SimSystem sys;
    // The preset brings three keys and the empty entry makes four. The button counts all four, but
    // a test plays and reports only the three with a key.
    QList<CustomShortcut> list = ShortcutRecorder::presets().at(3).shortcuts;
    list.insert(1, CustomShortcut {});
    MultiKeyPlaybackMode mode = MultiKeyPlaybackMode::simultaneous;
    int saves = 0;
    RecordingPlayer player;
    // The store works on the three locals above themselves: the list assigned near the end reaches
    // the recorder, and saves can be read here.
    ShortcutRecorder recorder(std::make_unique<MemoryShortcutStore>(list, mode, saves), sys.scheduler, player);
    const auto played = [&player] {
        QList<qsizetype> sizes;
        for (const auto &play : player.plays)
            sizes.append(play.first.size());
        return sizes;
    };

    EXPECT_EQ(recorder.testButtonText(), u"Test 4 Keys (Simultaneous)"_s);
    recorder.test();
    EXPECT_EQ(played(), QList<qsizetype>({ 3 }));
    EXPECT_EQ(recorder.testFeedback(), u"Fired 3 keys (Simultaneous)!"_s);
    sys.scheduler.advanceBy(1.0);
    recorder.choosePlaybackMode(MultiKeyPlaybackMode::sequential);
    EXPECT_EQ(recorder.testButtonText(), u"Test 4 Keys (Sequence)"_s);
    recorder.test();
    EXPECT_EQ(recorder.testFeedback(), u"Fired 3 keys (Sequential)!"_s);
    // Now 1.8 seconds after the first test and only 0.8 after the second. The feedback is gone all
    // the same, so a repeated test does not prolong it.
    sys.scheduler.advanceBy(0.8);
    EXPECT_FALSE(recorder.testFeedback());
    // Only the mode choice saved; testing saves nothing.
    EXPECT_EQ(saves, 1);

    // With no valid key left, nothing is played, so the number of plays stays at 2 and no feedback
    // appears.
    list = { CustomShortcut {} };
    recorder.test();
    EXPECT_EQ(played().size(), 2);
    EXPECT_FALSE(recorder.testFeedback());
}

} // namespace
} // namespace tobrin::test

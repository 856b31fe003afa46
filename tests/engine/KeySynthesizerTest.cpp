/*
 * Checks how KeySynthesizer turns shortcuts into posted key events, down to the millisecond. A
 * test asks the synthesizer of a DispatchWorld to play something, moves the simulated clock on and
 * compares what was posted, written as direction, key code, flags in hex and the time in
 * milliseconds after the @. The timings that recur are 15 ms for a stroke, 25 ms for keys held
 * together and 45 ms from one step of a sequence to the next. What is asked for while something
 * plays starts at the last key-up of what came before.
 */
#include "DispatchWorld.h"
#include "Tobrin/platform/OwnEventMarker.h"

#include <gtest/gtest.h>

using namespace dispatch;
using namespace Qt::Literals::StringLiterals;

namespace {

// GoogleTest builds a new fixture for each test, so clock, queue and posted events start empty.
// Tests that walk through a table make a separate world per case for the same reason.
class KeySynthesizerTest : public ::testing::Test {
protected:
    DispatchWorld w;
};

TEST_F(KeySynthesizerTest, StrokePostsDownNowAndUpAfter15msWithExactFlagsAndMarker)
{
    // The flags are the plain union: command 0x100000 and shift 0x20000 give 0x120000.
    w.keys.simulateKeyStroke(8, cmd | shift);
    EXPECT_EQ(w.keyEvents(), QStringList { u"down 8 0x120000 @0"_s });
    // Looking just before and exactly at 15 ms pins the key-up from both sides.
    w.at(0.0149);
    EXPECT_EQ(w.keyEvents().size(), 1);
    w.at(0.015);
    EXPECT_EQ(w.keyEvents(), (QStringList { u"down 8 0x120000 @0"_s, u"up 8 0x120000 @15"_s }));
    // Both halves of the stroke need the marker, because it is what tells the program's own
    // strokes from the user's when they come back in on the input roads.
    for (const SyntheticKeyEvent &e : w.sys.eventPoster.postedKeyEvents())
        EXPECT_EQ(e.userData, std::optional<std::int64_t>(kOwnEventMarker));
}

// A unit asked for while another plays waits for its last key-up: no shortcut arrives with another's keys inside.
TEST_F(KeySynthesizerTest, UnitsAskedForMeanwhilePlayOneAfterAnother)
{
    struct Case {
        const char *name;
        // Takes the synthesizer as a parameter because the world it acts on is only made in the
        // loop below.
        std::function<void(KeySynthesizer &)> ask;
        QStringList events;
    };
    const Case cases[] = {
        { "two strokes in a row",
            [](KeySynthesizer &keys) {
                keys.simulateKeyStroke(103, 0);
                keys.simulateKeyStroke(99, cmd);
            },
            { u"down 103 0x0 @0"_s, u"up 103 0x0 @15"_s, u"down 99 0x100000 @15"_s, u"up 99 0x100000 @30"_s } },
        { "a stroke during keys played together",
            [](KeySynthesizer &keys) {
                // Keys played together are held for 25 ms, so the stroke behind them starts at 25
                // and ends at 40.
                keys.executeSimultaneousKeys({ shortcut(8, cmd), shortcut(2, shift) });
                keys.simulateKeyStroke(11, cmd);
            },
            { u"down 8 0x120000 @0"_s, u"down 2 0x120000 @0"_s, u"up 2 0x120000 @25"_s, u"up 8 0x120000 @25"_s,
                u"down 11 0x100000 @25"_s, u"up 11 0x100000 @40"_s } },
        { "three strokes, the third asked for while the second waits",
            [](KeySynthesizer &keys) {
                // Each waiting stroke starts at the key-up before it: 0, 15 and 30 ms.
                keys.simulateKeyStroke(1, 0);
                keys.simulateKeyStroke(2, 0);
                keys.simulateKeyStroke(3, 0);
            },
            { u"down 1 0x0 @0"_s, u"up 1 0x0 @15"_s, u"down 2 0x0 @15"_s, u"up 2 0x0 @30"_s, u"down 3 0x0 @30"_s,
                u"up 3 0x0 @45"_s } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DispatchWorld world;
        c.ask(world.keys);
        world.at(1);
        EXPECT_EQ(world.keyEvents(), c.events);
        // Done units leave nothing waiting: the next stroke plays at once.
        world.keys.simulateKeyStroke(4, 0);
        // Checked without moving the clock again. If the queue still believed something was
        // playing, this key-down would be held back and the last event would be an older one.
        EXPECT_EQ(world.keyEvents().last(), u"down 4 0x0 @1000"_s);
    }
}

// Strokes one request asks for together are one unit: all key-downs at once in order, the key-ups 15 ms later in
// the same order, each with its own flags; units of other requests still wait for it, and it for them.
TEST_F(KeySynthesizerTest, StrokesAskedForTogetherPlayAsOneUnit)
{
    using Stroke = KeySynthesizer::Stroke;
    struct Case {
        const char *name;
        std::function<void(KeySynthesizer &)> ask;
        QStringList events;
    };
    const Case cases[] = {
        { "two strokes together",
            [](KeySynthesizer &keys) {
                // Unlike two separate requests, where 99 would go down only at 15 ms, both keys
                // are down from 0 on.
                keys.simulateKeyStrokes({ Stroke { 103, 0 }, Stroke { 99, cmd } });
            },
            { u"down 103 0x0 @0"_s, u"down 99 0x100000 @0"_s, u"up 103 0x0 @15"_s, u"up 99 0x100000 @15"_s } },
        { "a stroke asked for meanwhile waits for both",
            [](KeySynthesizer &keys) {
                keys.simulateKeyStrokes({ Stroke { 103, 0 }, Stroke { 99, cmd } });
                keys.simulateKeyStroke(8, cmd);
            },
            { u"down 103 0x0 @0"_s, u"down 99 0x100000 @0"_s, u"up 103 0x0 @15"_s, u"up 99 0x100000 @15"_s,
                u"down 8 0x100000 @15"_s, u"up 8 0x100000 @30"_s } },
        { "the pair waits for a stroke that plays",
            [](KeySynthesizer &keys) {
                // The pair waits as a whole: both key-downs come at 15 ms, when the single stroke
                // ends, and both key-ups at 30.
                keys.simulateKeyStroke(8, cmd);
                keys.simulateKeyStrokes({ Stroke { 103, 0 }, Stroke { 99, cmd } });
            },
            { u"down 8 0x100000 @0"_s, u"up 8 0x100000 @15"_s, u"down 103 0x0 @15"_s, u"down 99 0x100000 @15"_s,
                u"up 103 0x0 @30"_s, u"up 99 0x100000 @30"_s } },
        { "nothing asked for", [](KeySynthesizer &keys) { keys.simulateKeyStrokes({}); }, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DispatchWorld world;
        c.ask(world.keys);
        world.at(1);
        EXPECT_EQ(world.keyEvents(), c.events);
        for (const SyntheticKeyEvent &e : world.sys.eventPoster.postedKeyEvents())
            EXPECT_EQ(e.userData, std::optional<std::int64_t>(kOwnEventMarker));
        // Nothing is left waiting: the next stroke plays at once.
        world.keys.simulateKeyStroke(4, 0);
        EXPECT_EQ(world.keyEvents().last(), u"down 4 0x0 @1000"_s);
    }

    // A test run sends none of them.
    DispatchWorld testRun;
    // Needs a world of its own, as the switch would silence the other cases too.
    testRun.setTestRun(true);
    testRun.keys.simulateKeyStrokes({ Stroke { 103, 0 }, Stroke { 99, cmd } });
    testRun.at(1);
    EXPECT_TRUE(testRun.keyEvents().isEmpty());
}

TEST_F(KeySynthesizerTest, AStrokeAskedForMidwayWaitsForTheOneThatPlays)
{
    w.keys.simulateKeyStroke(103, 0);
    // Asked for at 10 ms, the second stroke starts at 15, when the first key goes up, and so ends
    // at 30.
    w.at(0.010);
    w.keys.simulateKeyStroke(99, cmd);
    w.at(1);
    EXPECT_EQ(w.keyEvents(),
        (QStringList {
            u"down 103 0x0 @0"_s, u"up 103 0x0 @15"_s, u"down 99 0x100000 @15"_s, u"up 99 0x100000 @30"_s }));
}

TEST_F(KeySynthesizerTest, NothingIsPostedWhenEventsCannotBeMade)
{
    w.sys.eventPoster.setCanCreateKeyboardEvents(false);
    w.keys.simulateKeyStroke(8, cmd);
    w.at(1);
    EXPECT_EQ(w.sys.scheduler.pendingCount(), 0u); // no key-up waits for a stroke that never went down
    // Making events possible again must not revive the stroke: it was dropped when it failed, not
    // kept for later.
    w.sys.eventPoster.setCanCreateKeyboardEvents(true);
    w.at(2);
    EXPECT_TRUE(w.keyEvents().isEmpty());
}

TEST_F(KeySynthesizerTest, ShortcutFlagsAreTheUnionOfItsModifiers)
{
    struct Case {
        bool command, option, control, shift;
        std::uint64_t flags;
    };
    // One row per modifier shows up two flags that were swapped, and the last row shows that they
    // add up: 0x100000, 0x80000, 0x40000 and 0x20000 give 0x1E0000.
    const Case cases[] = {
        { false, false, false, false, 0 },
        { true, false, false, false, 0x100000 },
        { false, true, false, false, 0x80000 },
        { false, false, true, false, 0x40000 },
        { false, false, false, true, 0x20000 },
        { true, true, true, true, 0x1E0000 },
    };
    for (const Case &c : cases) {
        CustomShortcut s;
        s.command = c.command;
        s.option = c.option;
        s.control = c.control;
        s.shift = c.shift;
        // Appears in decimal in a failure message, so 0x1E0000 reads 1966080.
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(KeySynthesizer::flags(s), c.flags);
    }
}

TEST_F(KeySynthesizerTest, DirectShortcutIsPostedEvenWithoutAKey)
{
    // Key code 0 is the A key: a shortcut reaching this far is played as it stands.
    w.keys.executeCustomShortcutDirect(shortcut(0, cmd | opt));
    // Only the key-down is there because the clock has not moved; its flags are command 0x100000
    // plus option 0x80000.
    EXPECT_EQ(w.keyEvents(), QStringList { u"down 0 0x180000 @0"_s });
}

TEST_F(KeySynthesizerTest, SimultaneousPlaybackHoldsAllModifiersAndReleasesInReverse)
{
    // Each event carries the modifiers of both shortcuts, 0x100000 and 0x20000, even though key 8
    // asked for command only. The key pressed last is released first.
    w.keys.executeSimultaneousKeys({ shortcut(8, cmd), shortcut(2, shift) });
    w.at(1);
    EXPECT_EQ(w.keyEvents(),
        (QStringList {
            u"down 8 0x120000 @0"_s, u"down 2 0x120000 @0"_s, u"up 2 0x120000 @25"_s, u"up 8 0x120000 @25"_s }));
    for (const SyntheticKeyEvent &e : w.sys.eventPoster.postedKeyEvents())
        EXPECT_EQ(e.userData, std::optional<std::int64_t>(kOwnEventMarker));
}

TEST_F(KeySynthesizerTest, SequentialPlaybackStrokesEvery45ms)
{
    // Step n starts at n times 45 ms, and its stroke takes 15, which leaves 30 ms of silence
    // before the next one.
    w.keys.executeSequentialKeys({ shortcut(8, cmd), shortcut(9, cmd), shortcut(3, ctrl) });
    EXPECT_TRUE(w.keyEvents().isEmpty()); // even the first waits for a later turn
    w.at(1);
    EXPECT_EQ(w.keyEvents(),
        (QStringList { u"down 8 0x100000 @0"_s, u"up 8 0x100000 @15"_s, u"down 9 0x100000 @45"_s,
            u"up 9 0x100000 @60"_s, u"down 3 0x40000 @90"_s, u"up 3 0x40000 @105"_s }));
}

TEST_F(KeySynthesizerTest, TestRunSilencesStrokesAndSequencesButNotChords)
{
    w.setTestRun(true);
    w.keys.simulateKeyStroke(8, cmd);
    w.keys.executeSequentialKeys({ shortcut(8, cmd), shortcut(9, cmd) });
    w.at(1);
    EXPECT_TRUE(w.keyEvents().isEmpty());
    // Keys played together do not ask for the test switch, so two shortcuts still give two
    // key-downs and two key-ups.
    w.keys.executeSimultaneousKeys({ shortcut(8, cmd), shortcut(9, cmd) });
    w.at(2);
    EXPECT_EQ(w.keyEvents().size(), 4);
}

TEST_F(KeySynthesizerTest, SequenceStepsCheckTheTestSwitchWhenTheyRun)
{
    w.keys.executeSequentialKeys({ shortcut(8, cmd), shortcut(9, cmd) });
    // At 20 ms the first stroke is over and the second, due at 45, has not begun. It reads the
    // switch when its turn comes, not when the sequence was asked for, and so stays silent.
    w.at(0.02);
    w.setTestRun(true);
    w.at(1);
    EXPECT_EQ(w.keyEvents(), (QStringList { u"down 8 0x100000 @0"_s, u"up 8 0x100000 @15"_s }));
}

TEST_F(KeySynthesizerTest, RecordedListPlaysOnlyShortcutsWithAKey)
{
    struct Case {
        const char *name;
        QList<CustomShortcut> list;
        MultiKeyPlaybackMode mode;
        QStringList events;
    };
    // A shortcut with key code 0 and no key text counts as keyless and is dropped before the mode
    // matters. The shift of a dropped one is not added to the key that remains, which then plays
    // as an ordinary 15 ms stroke. In the last case the keyless entry takes no step: key 2 starts
    // at 45 ms, not at 90.
    const Case cases[] = {
        { "all keyless", { shortcut(0, cmd), shortcut(0) }, MultiKeyPlaybackMode::simultaneous, {} },
        { "one playable plays alone with its own flags even together", { shortcut(0, shift), shortcut(8, cmd) },
            MultiKeyPlaybackMode::simultaneous, { u"down 8 0x100000 @0"_s, u"up 8 0x100000 @15"_s } },
        { "key code 0 with a key text is the A key", { shortcut(0, cmd, u"a"_s) }, MultiKeyPlaybackMode::sequential,
            { u"down 0 0x100000 @0"_s, u"up 0 0x100000 @15"_s } },
        { "two together", { shortcut(8, cmd), shortcut(2, shift) }, MultiKeyPlaybackMode::simultaneous,
            { u"down 8 0x120000 @0"_s, u"down 2 0x120000 @0"_s, u"up 2 0x120000 @25"_s, u"up 8 0x120000 @25"_s } },
        { "two in turn", { shortcut(8, cmd), shortcut(0), shortcut(2, shift) }, MultiKeyPlaybackMode::sequential,
            { u"down 8 0x100000 @0"_s, u"up 8 0x100000 @15"_s, u"down 2 0x20000 @45"_s, u"up 2 0x20000 @60"_s } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DispatchWorld world;
        world.keys.executeMultiKeyShortcuts(c.list, c.mode);
        world.at(1);
        EXPECT_EQ(world.keyEvents(), c.events);
    }
}

TEST_F(KeySynthesizerTest, RecordedListOfKeylessShortcutsStillBringsTheTargetForward)
{
    w.front(kProgram);
    w.sys.windows.setWindows({ window(200, 800, 600) });
    // The list has nothing to play, yet the application is still activated: bringing it forward
    // does not depend on a playable key.
    w.keys.executeMultiKeyShortcuts({ shortcut(0) }, MultiKeyPlaybackMode::simultaneous);
    w.at(1);
    EXPECT_EQ(w.effects(), QStringList { u"activate com.apple.Safari"_s });
}

TEST_F(KeySynthesizerTest, RetargetedShortcutWaitsForTheActivatedApplication)
{
    w.front(kProgram);
    w.sys.windows.setWindows({ window(200, 800, 600) });
    w.keys.executeCustomShortcut(shortcut(8, cmd));
    // The key-down comes 80 ms after the activation, giving the application time to come forward,
    // and the key-up follows the usual 15 ms later.
    w.at(1);
    EXPECT_EQ(w.keyEvents(), (QStringList { u"down 8 0x100000 @80"_s, u"up 8 0x100000 @95"_s }));
}

} // namespace

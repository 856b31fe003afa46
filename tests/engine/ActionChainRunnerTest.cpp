/*
 * Checks the order and timing with which a chain of steps is carried out. A chain starts on a
 * later turn of the simulated clock, reports its step count and then works through the steps,
 * waiting 35 ms after each one or the step's own time after a delay. Most tests compare the
 * key-down events with their times in milliseconds; others compare the full list of effects.
 * Several chains can be under way at once, each keeping its own time.
 */
#include "DispatchWorld.h"

#include <gtest/gtest.h>

#include <limits>

using namespace dispatch;
using namespace Qt::Literals::StringLiterals;

namespace {

ActionChainStep shortcutStep(std::uint16_t keyCode, std::uint64_t flags = cmd)
{
    ActionChainStep s;
    s.type = ActionChainStepType::shortcut;
    s.customShortcut = shortcut(keyCode, flags);
    return s;
}
ActionChainStep delayStep(qint64 ms)
{
    ActionChainStep s;
    s.type = ActionChainStepType::delay;
    s.delayMs = ms;
    return s;
}
// The text is optional so that a missing text and an empty one can both be tried; each must do
// nothing.
ActionChainStep textStep(std::optional<QString> text)
{
    ActionChainStep s;
    s.type = ActionChainStepType::textSnippet;
    s.textSnippet = std::move(text);
    return s;
}
ActionChainStep urlStep(std::optional<QString> url)
{
    ActionChainStep s;
    s.type = ActionChainStepType::openURL;
    s.customURL = std::move(url);
    return s;
}
ActionChainStep actionStep(std::optional<KeyAction> action)
{
    ActionChainStep s;
    s.type = ActionChainStepType::keyAction;
    s.keyAction = action;
    return s;
}

class ActionChainRunnerTest : public ::testing::Test {
protected:
    // The second argument is a point on the world's clock and not a duration, so a test that runs
    // several chains passes growing values, such as 10, 20 and 30.
    void runChain(const QList<ActionChainStep> &steps, double until = 10)
    {
        w.executor.chainRunner().executeActionChain(steps);
        w.at(until);
    }
    // Key-downs with their times in ms.
    QStringList downs() const { return w.keyEvents().filter(u"down"_s); }
    DispatchWorld w;
};

TEST_F(ActionChainRunnerTest, StepsAre35msApartAndADelayStepReplacesTheGap)
{
    struct Case {
        const char *name;
        QList<ActionChainStep> steps;
        QStringList downs;
    };
    // A delay step is itself reached after the gap of the step before it, and its own wait then
    // takes the place of the gap after it: copy at 0, delay step at 35, paste at 35 + 150 = 185. A
    // wait of zero or less becomes 10 ms, hence 35 + 10 = 45, and 10 when the delay comes first.
    // Six steps without content still cost 6 × 35 = 210.
    const Case cases[] = {
        { "copy, 150 ms, paste", { shortcutStep(8), delayStep(150), shortcutStep(9) },
            { u"down 8 0x100000 @0"_s, u"down 9 0x100000 @185"_s } },
        { "two shortcuts", { shortcutStep(8), shortcutStep(9) },
            { u"down 8 0x100000 @0"_s, u"down 9 0x100000 @35"_s } },
        { "a 0 ms delay waits 10 ms", { shortcutStep(8), delayStep(0), shortcutStep(9) },
            { u"down 8 0x100000 @0"_s, u"down 9 0x100000 @45"_s } },
        { "a negative delay waits 10 ms", { delayStep(-500), shortcutStep(9) }, { u"down 9 0x100000 @10"_s } },
        { "steps that do nothing still take their gap",
            { textStep(std::nullopt), textStep(u""_s), urlStep(std::nullopt), urlStep(u""_s),
                ActionChainStep { .type = ActionChainStepType::shortcut }, actionStep(std::nullopt), shortcutStep(9) },
            { u"down 9 0x100000 @210"_s } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new world, so its times count from zero.
        DispatchWorld world;
        world.executor.chainRunner().executeActionChain(c.steps);
        world.at(10);
        EXPECT_EQ(world.keyEvents().filter(u"down"_s), c.downs);
        EXPECT_TRUE(world.effects().filter(u"operation"_s).isEmpty());
    }
}

TEST_F(ActionChainRunnerTest, StatusNamesTheStepCountAndAnEmptyChainSaysSo)
{
    runChain({ shortcutStep(8) });
    runChain({ shortcutStep(8), delayStep(5), shortcutStep(9) }, 20);
    runChain({}, 30);
    // Delay steps count as steps too: two shortcuts and a delay make three.
    EXPECT_EQ(w.effects().filter(u"status"_s),
        (QStringList { u"status Action Chain (1 steps)"_s, u"status Action Chain (3 steps)"_s,
            u"status Action Chain is empty"_s }));
}

TEST_F(ActionChainRunnerTest, ATestRunRunsNothingAtAll)
{
    w.setTestRun(true);
    runChain({ shortcutStep(8), actionStep(KeyAction::keyboardShortcut), urlStep(u"https://example.com"_s) });
    // Even the message about an empty chain is left out in a test run.
    runChain({}, 20);
    EXPECT_TRUE(w.sys.trace.entries().isEmpty());
}

TEST_F(ActionChainRunnerTest, StepsOfEachTypeDoTheirWork)
{
    w.sys.pasteboard.copyFromOtherProgram(u"abc"_s);
    runChain({ textStep(u"Hi"_s), urlStep(u"https://example.com"_s), actionStep(KeyAction::keyboardShortcut),
        actionStep(KeyAction::volumeUp) });
    // The text is pasted through the pasteboard: the old content is replaced by "Hi", key 9 with
    // command pastes it, and "abc" is put back at the end. The later steps do not wait for that
    // restoring, which is why it comes after the volume change.
    EXPECT_EQ(w.effects(),
        (QStringList { u"status Action Chain (4 steps)"_s, u"pasteboard clear"_s, u"pasteboard write Hi"_s,
            u"key 9 0x100000"_s, u"openURL(https://example.com)"_s, u"status Shortcut triggered"_s,
            u"adjustVolume(6)"_s, u"pasteboard clear"_s, u"pasteboard write abc"_s }));
    // Key-action steps take the built-in road, which counts nothing.
    EXPECT_EQ(w.usage.useCount(KeyAction::volumeUp), 0);
}

TEST_F(ActionChainRunnerTest, StartsOnALaterTurnAndIsNotTouchedByLaterEdits)
{
    QList<ActionChainStep> steps { shortcutStep(8), shortcutStep(9) };
    w.executor.chainRunner().executeActionChain(steps);
    EXPECT_TRUE(w.sys.trace.entries().isEmpty());
    // The list is changed after the call but before the first step has run. Key 9 is still pressed
    // and key 7 is not, so the chain works on its own copy.
    steps[1] = shortcutStep(7);
    w.at(1);
    EXPECT_EQ(downs(), (QStringList { u"down 8 0x100000 @0"_s, u"down 9 0x100000 @35"_s }));
}

TEST_F(ActionChainRunnerTest, RetargetedStepsAreOvertakenByTheChain)
{
    w.front(kProgram);
    w.sys.windows.setWindows({ window(200, 800, 600) });
    runChain({ shortcutStep(8), shortcutStep(9) });
    // The first step activates Safari and waits 80 ms; the second finds Safari in front 35 ms later.
    EXPECT_EQ(downs(), (QStringList { u"down 9 0x100000 @35"_s, u"down 8 0x100000 @80"_s }));
}

// A text step's paste waits for the pasteboard to be read; the keys of the steps after it wait too, so that they
// never arrive before the text. Whatever the read takes, the next step follows the paste by the usual gap.
TEST_F(ActionChainRunnerTest, StepsAfterATextStepFollowItsPaste)
{
    // How long the other program takes to answer the pasteboard read, in seconds; no value means
    // that it never answers. In that case the paste goes out when the read timeout ends, and the
    // next key follows one gap later.
    const struct {
        const char *name;
        std::optional<double> answersAfter;
        QStringList downs;
    } cases[] = {
        { "answered at once", 0.0, { u"down 9 0x100000 @0"_s, u"down 36 0x0 @35"_s } },
        { "answered after 200 ms", 0.2, { u"down 9 0x100000 @200"_s, u"down 36 0x0 @235"_s } },
        { "never answered", std::nullopt,
            { u"down 9 0x100000 @%1"_s.arg(qRound(TextPaste::kReadTimeout * 1000)),
                u"down 36 0x0 @%1"_s.arg(qRound((TextPaste::kReadTimeout + ActionChainRunner::kStepGap) * 1000)) } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DispatchWorld world;
        world.sys.pasteboard.copyFromOtherProgram(u"abc"_s);
        world.sys.pasteboard.setOtherProgramsAnswerAfter(c.answersAfter);
        world.executor.chainRunner().executeActionChain({ textStep(u"Hi"_s), shortcutStep(36, 0) });
        world.at(10);
        EXPECT_EQ(world.keyEvents().filter(u"down"_s), c.downs);
    }
}

// Neither chain waits for the other or shifts its times: the first presses at 0 and 35, the
// second, started at 20, at 20 and 55.
TEST_F(ActionChainRunnerTest, TwoChainsInterleaveAtTheirWaits)
{
    w.executor.chainRunner().executeActionChain({ shortcutStep(1), shortcutStep(2) });
    w.at(0.02);
    w.executor.chainRunner().executeActionChain({ shortcutStep(3), shortcutStep(4) });
    w.at(1);
    EXPECT_EQ(downs(),
        (QStringList {
            u"down 1 0x100000 @0"_s, u"down 3 0x100000 @20"_s, u"down 2 0x100000 @35"_s, u"down 4 0x100000 @55"_s }));
}

TEST_F(ActionChainRunnerTest, AHugeDelayIsCutToTheLongestTimerWait)
{
    // The longest wait is 2147483647 ms, the largest 32-bit signed number. The key must still be
    // missing at 2147483 s and be pressed by one millisecond after the limit.
    runChain({ delayStep(std::numeric_limits<qint64>::max()), shortcutStep(9) }, 2147483.0);
    EXPECT_TRUE(downs().isEmpty());
    w.at(2147483.647 + 0.001);
    EXPECT_EQ(downs().size(), 1);
}

} // namespace

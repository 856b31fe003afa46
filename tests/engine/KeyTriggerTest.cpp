/*
 * Checks what a press of a bound key sets off: whether it is accepted or taken for a duplicate,
 * what runs, and what the log, the status line and the studio keyboard show. Most tests call
 * triggerPhysicalKey and releasePhysicalKey directly, others send events in on a road. The
 * executor runs within the call, while the light follows from the scheduler, so tests let due work
 * run before they look at what comes after the action. Time is virtual, which allows the windows
 * and timers to be tested right at their edges.
 */
#include "KeyPathWorld.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace keypath;

namespace {

const QString pressF5Text = QStringLiteral("Pressed physical F5 → Executing Calculator");

} // namespace

TEST(KeyTrigger, RefusesWhenTheMasterSwitchIsOffOrTheKeyRunsNothing)
{
    struct Case {
        const char *name;
        bool master;
        bool functionKeys;
        bool bound;
    };
    // Each case spoils one condition and leaves the other two in order, so a refusal can be put
    // down to that one.
    for (const Case c : { Case { "master off", false, true, true }, Case { "function keys off", true, false, true },
             Case { "unbound", true, true, false } }) {
        SCOPED_TRACE(c.name);
        KeyPathWorld w;
        if (c.bound)
            w.bind(FKey::f5);
        w.profile.setInterceptionEnabled(c.master);
        w.profile.setFunctionKeysEnabled(c.functionKeys);
        // With the studio shown a light would be recorded if the refused press asked for one. The
        // trace is cleared afterwards so that only the trigger itself is judged.
        w.setStudioShown(true);
        w.at(1.0);
        w.sys.trace.clear();
        EXPECT_FALSE(w.manager.triggerPhysicalKey(FKey::f5, u"EventTap"));
        w.sys.scheduler.runDue();
        EXPECT_TRUE(w.executor.runs.isEmpty());
        EXPECT_TRUE(w.logLines.isEmpty());
        EXPECT_TRUE(w.statusLine.text().isNull());
        EXPECT_TRUE(w.lights().isEmpty());
        EXPECT_FALSE(w.manager.isPhysicallyPressed(FKey::f5));
    }
}

TEST(KeyTrigger, OnePressArrivingOnTwoRoadsRunsOnce)
{
    KeyPathWorld w;
    w.bind(FKey::f5);
    w.at(1.0);
    EXPECT_EQ(w.send(InputRoad::sessionTap, ev::keyDown(code::f5)), InputVerdict::swallow);
    w.at(1.005);
    // The same press again, 5 ms later on another road, and then a third time by the direct call.
    // The log keeps one line, naming the road that came first.
    w.send(InputRoad::hidMonitor, ev::hid(7, 0x3E, 1));
    EXPECT_TRUE(w.manager.triggerPhysicalKey(FKey::f5, u"IOHID")); // a duplicate still answers true
    w.sys.scheduler.runDue();
    ASSERT_EQ(w.executor.runs.size(), 1);
    EXPECT_EQ(w.executor.runs.first().config, ConfiguredAction(KeyAction::calculator));
    EXPECT_EQ(
        w.logLines, QStringList { QStringLiteral("[EventTap] Intercepted Physical F5 -> Executing: Calculator") });
}

TEST(KeyTrigger, DuplicateWindowsCountFromTheLastAcceptedPress)
{
    struct Case {
        bool releasedBetween;
        double interval;
        bool runsAgain;
    };
    // After a release, 0.18 s is already enough. A key still held needs more than 0.35 s, so
    // exactly 0.35 is still a duplicate and 0.350001 is not.
    const Case cases[] = {
        { true, 0.1, false },
        { true, 0.179999, false },
        { true, 0.18, true },
        { true, 0.2, true },
        { false, 0.18, false },
        { false, 0.3, false },
        { false, 0.35, false },
        { false, 0.350001, true },
        { false, 0.4, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.releasedBetween ? "released, " : "held, ") << c.interval);
        KeyPathWorld w;
        w.bind(FKey::f5);
        w.at(1.0);
        ASSERT_TRUE(w.manager.triggerPhysicalKey(FKey::f5, u"EventTap"));
        if (c.releasedBetween)
            w.manager.releasePhysicalKey(FKey::f5);
        w.at(1.0 + c.interval);
        EXPECT_TRUE(w.manager.triggerPhysicalKey(FKey::f5, u"EventTap"));
        EXPECT_EQ(w.executor.runs.size(), c.runsAgain ? 2 : 1);
        // An accepted press marks the key as pressed. An absorbed one changes nothing: the key
        // stays up if it was released before and stays down if it was held.
        EXPECT_EQ(w.manager.isPhysicallyPressed(FKey::f5), c.runsAgain || !c.releasedBetween);
    }

    // An absorbed press does not move the window: 0.19 s after the accepted one it runs.
    KeyPathWorld w;
    w.bind(FKey::f5);
    w.at(1.0);
    w.manager.triggerPhysicalKey(FKey::f5, u"EventTap");
    w.manager.releasePhysicalKey(FKey::f5);
    w.at(1.1);
    w.manager.triggerPhysicalKey(FKey::f5, u"EventTap");
    w.manager.releasePhysicalKey(FKey::f5);
    // Only 0.09 s after the absorbed press at 1.1: had that one restarted the window, this press
    // would be refused.
    w.at(1.19);
    w.manager.triggerPhysicalKey(FKey::f5, u"EventTap");
    EXPECT_EQ(w.executor.runs.size(), 2);
}

TEST(KeyTrigger, TheFirstPressCountsFromBoot)
{
    KeyPathWorld w;
    w.sys.clock.setUptimeAtZero(0.1);
    w.bind(FKey::f5);
    EXPECT_TRUE(w.manager.triggerPhysicalKey(FKey::f5, u"EventTap"));
    EXPECT_TRUE(w.executor.runs.isEmpty()); // up for 0.1 s only: as if pressed at boot
    // Uptime is now 0.1 + 0.08 = 0.18 s, just enough. The absorbed press did not mark the key as
    // held, or the window of 0.35 s would apply here.
    w.at(0.08);
    w.manager.triggerPhysicalKey(FKey::f5, u"EventTap");
    EXPECT_EQ(w.executor.runs.size(), 1);
}

TEST(KeyTrigger, KeysAreIndependent)
{
    KeyPathWorld w;
    w.bind(FKey::f5);
    w.bind(FKey::f6);
    w.at(1.0);
    w.send(InputRoad::sessionTap, ev::keyDown(code::f5));
    // 10 ms is far inside the window of F5, so F6 runs only because each key has a window to
    // itself.
    w.at(1.01);
    w.send(InputRoad::sessionTap, ev::keyDown(code::f6));
    ASSERT_EQ(w.executor.runs.size(), 2);
    EXPECT_EQ(w.executor.runs.at(1).config.action, KeyAction::safari);
}

TEST(KeyTrigger, MirrorsOnTheStudioKeyboardOnlyWhileActiveAndShown)
{
    struct Case {
        const char *name;
        bool active;
        bool visible;
        KeyAction action;
        QStringList lights;
    };
    const Case cases[] = {
        { "shown", true, true, KeyAction::calculator, { QStringLiteral("light F5"), QStringLiteral("unlight F5") } },
        { "minimise clicks not", true, true, KeyAction::minimizeWindow,
            { QStringLiteral("light F5 silent"), QStringLiteral("unlight F5") } },
        { "program in the background", false, true, KeyAction::calculator, {} },
        { "studio hidden", true, false, KeyAction::calculator, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KeyPathWorld w;
        w.bind(FKey::f5, c.action);
        // Set one by one, since setStudioShown would change both together and could not tell the
        // two conditions apart.
        w.sys.applicationShell.setActive(c.active);
        w.sys.studioWindow.setStudioWindowVisible(c.visible);
        w.at(1.0);
        w.sys.trace.clear();
        w.manager.triggerPhysicalKey(FKey::f5, u"EventTap");
        // Press and release both come before any scheduled work, and the light must still go on
        // before it goes off.
        w.manager.releasePhysicalKey(FKey::f5);
        EXPECT_TRUE(w.lights().isEmpty()); // the light follows the press's own work
        w.sys.scheduler.runDue();
        EXPECT_EQ(w.lights(), c.lights);
        // The action runs in each case; the studio decides about the light alone.
        EXPECT_EQ(w.executor.runs.size(), 1);
    }
}

TEST(KeyTrigger, ReleasingAKeyNeverPressedOnlyUnlightsIt)
{
    KeyPathWorld w;
    w.manager.releasePhysicalKey(FKey::f7);
    EXPECT_TRUE(w.lights().isEmpty());
    w.setStudioShown(true);
    w.manager.releasePhysicalKey(FKey::f7);
    // No scheduled work has to run first: with no press before it, the release asks for the
    // unlight at once.
    EXPECT_EQ(w.lights(), QStringList { QStringLiteral("unlight F7") });
    EXPECT_FALSE(w.manager.isPhysicallyPressed(FKey::f7));
}

TEST(KeyTrigger, StatusLineShowsTheLastTextAndClearsOnce)
{
    KeyPathWorld w;
    w.bind(FKey::f5);
    w.bind(FKey::f6);
    // Counts each change of the text, so a timer that cleared the line a second time would show up
    // as an extra signal.
    QSignalSpy changes(&w.statusLine, &StatusLine::textChanged);
    w.manager.triggerPhysicalKey(FKey::f5, u"EventTap");
    w.sys.scheduler.runDue();
    EXPECT_EQ(w.statusLine.text(), pressF5Text);
    w.at(2.0);
    // The second press starts the 3.5 s anew: the text stays until 2.0 + 3.5 = 5.5, and the first
    // press's timer, due at 3.5, must not clear it.
    w.manager.triggerPhysicalKey(FKey::f6, u"EventTap");
    w.sys.scheduler.runDue();
    EXPECT_EQ(w.statusLine.text(), QStringLiteral("Pressed physical F6 → Executing Safari"));
    w.at(5.499);
    EXPECT_FALSE(w.statusLine.text().isNull());
    w.at(5.5);
    EXPECT_TRUE(w.statusLine.text().isNull());
    w.at(20.0);
    ASSERT_EQ(changes.size(), 3); // two texts and one clearing
    EXPECT_TRUE(changes.at(2).at(0).toString().isNull());
}

TEST(KeyTrigger, AnActionTextReplacesThePressTextAndItsTimer)
{
    KeyPathWorld w;
    w.bind(FKey::f5);
    w.manager.triggerPhysicalKey(FKey::f5, u"EventTap");
    w.at(2.0);
    // An action's text stays for 3 s, here until 5.0. The timer of the press would have ended at
    // 3.5 and must not cut it short.
    w.statusLine.show(QStringLiteral("Copied to clipboard"));
    EXPECT_EQ(w.statusLine.text(), QStringLiteral("Copied to clipboard"));
    w.at(4.999);
    EXPECT_EQ(w.statusLine.text(), QStringLiteral("Copied to clipboard"));
    w.at(5.0);
    EXPECT_TRUE(w.statusLine.text().isNull());

    // A press after an action text: the 3.5 s timer decides again.
    w.statusLine.show(QStringLiteral("Muted"));
    // The press comes while the action's text still has until 8.0 to go. At 8.9 the press text is
    // still there, and it goes at 6.0 + 3.5 = 9.5.
    w.at(6.0);
    w.manager.triggerPhysicalKey(FKey::f5, u"EventTap");
    w.at(8.9);
    EXPECT_EQ(w.statusLine.text(), pressF5Text);
    w.at(9.5);
    EXPECT_TRUE(w.statusLine.text().isNull());
}

TEST(KeyTrigger, TheExecutorRunsFirstAndItsOwnTextCoversThePress)
{
    struct TextWritingExecutor : ActionExecuting {
        StatusLine *statusLine = nullptr;
        QStringList *logLines = nullptr;
        QString seen;
        void execute(const ConfiguredAction &) override
        {
            // Keeps what the line showed when the action began; null proves that the press had not
            // written its text yet.
            seen = statusLine->text();
            EXPECT_TRUE(logLines->isEmpty());
            statusLine->show(QStringLiteral("Volume Up"));
        }
    };
    KeyPathWorld w;
    TextWritingExecutor executor;
    executor.statusLine = &w.statusLine;
    executor.logLines = &w.logLines;
    // Takes the place of the world's recording executor, so w.executor.runs stays empty in this
    // test.
    w.manager.setExecutor(&executor);
    w.bind(FKey::f5);
    QSignalSpy changes(&w.statusLine, &StatusLine::textChanged);
    w.manager.triggerPhysicalKey(FKey::f5, u"EventTap");
    EXPECT_TRUE(executor.seen.isNull());
    w.sys.scheduler.runDue();
    EXPECT_EQ(w.logLines.size(), 1);
    // The action's text came after the press: the press's own text would only cover it.
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(w.statusLine.text(), QStringLiteral("Volume Up"));
    // Counted from the action's text at 0, which lasts 3 s and not the 3.5 s of a press text.
    w.at(2.999);
    EXPECT_FALSE(w.statusLine.text().isNull());
    w.at(3.0);
    EXPECT_TRUE(w.statusLine.text().isNull());
}

// Roads deliver on the main thread, and every road acts on a press before its handler returns.
TEST(KeyTrigger, EveryRoadActsWithinTheDelivery)
{
    const struct {
        InputRoad road;
        InputEvent event;
    } cases[] = {
        { InputRoad::sessionTap, ev::keyDown(code::f5) },
        { InputRoad::hidTap, ev::keyDown(code::f5) },
        { InputRoad::hidMonitor, ev::hid(7, 62, 1) },
        { InputRoad::globalMonitor, ev::keyDown(code::f5) },
        { InputRoad::localMonitor, ev::keyDown(code::f5) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(rawValue(c.road).toString().toStdString());
        KeyPathWorld w;
        w.bind(FKey::f5);
        w.at(1.0);
        std::size_t runsSeenByHandler = 0;
        // Puts a wrapper in place of the road's handler. It calls the manager's own handler and
        // counts the runs before returning, so an action left to the scheduler would be seen as 0
        // runs.
        w.sys.inputSources.create(c.road, [&](const InputEvent &event) {
            const InputVerdict verdict = w.manager.roadHandler(c.road)(event);
            runsSeenByHandler = static_cast<std::size_t>(w.executor.runs.size());
            return verdict;
        });
        w.send(c.road, c.event);
        EXPECT_EQ(runsSeenByHandler, 1u);
    }
}

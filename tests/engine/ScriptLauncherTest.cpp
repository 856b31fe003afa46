/*
 * Drives the launcher on a simulated system whose scheduler holds queued work until runDue() is
 * called, so a test can look at the state both before and after the work runs. Scripts leave a
 * record in sys.scripts.runs() and tools in sys.processes.calls(), each with a flag telling
 * whether it ran off the main thread. The environment's test-run switch separates the two paths:
 * with it on, a script request queues nothing, while a tool still starts.
 */
#include "Tobrin/engine/ScriptLauncher.h"

#include "Tobrin/engine/TestEnvironment.h"
#include "Tobrin/platform/sim/SimSystem.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using tobrin::ScriptLauncher;
using tobrin::TestEnvironment;

namespace {

// The order of the members matters: they are constructed from top to bottom, environment takes a
// service of sys, and launcher takes both. Moving sys down would hand out references to an object
// that does not exist yet.
class ScriptLauncherTest : public ::testing::Test {
protected:
    tobrin::sim::SimSystem sys;
    TestEnvironment environment { sys.processInfo };
    ScriptLauncher launcher { environment, sys.scheduler, sys.scripts, sys.processes };
};

} // namespace

TEST_F(ScriptLauncherTest, ScriptsRunLaterOnABackgroundWorkerInRequestOrder)
{
    launcher.runAppleScript(u"tell application \"Music\" to playpause"_s);
    launcher.runAsyncAppleScript(u"tell application \"Finder\" to activate"_s);
    // Nothing runs on the caller's turn.
    EXPECT_TRUE(sys.scripts.runs().isEmpty());

    sys.scheduler.runDue();
    ASSERT_EQ(sys.scripts.runs().size(), 2);
    EXPECT_EQ(sys.scripts.runs()[0].source, u"tell application \"Music\" to playpause"_s);
    EXPECT_EQ(sys.scripts.runs()[1].source, u"tell application \"Finder\" to activate"_s);
    for (const auto &run : sys.scripts.runs())
        EXPECT_TRUE(run.offMainThread);
    // This shows that a script run does leave "script" entries in the trace, which gives meaning
    // to the test below that expects none.
    EXPECT_EQ(sys.trace.ofKind(u"script"_s).size(), 2);
}

TEST_F(ScriptLauncherTest, AFailingScriptDoesNotStopTheNext)
{
    // The failure setting stays on for both scripts. A run is recorded even when it fails, so a
    // count of two means the second was still attempted.
    sys.scripts.setScriptsFail(true);
    launcher.runAppleScript(u"this does not compile ("_s);
    launcher.runAppleScript(u"beep"_s);
    sys.scheduler.runDue();
    EXPECT_EQ(sys.scripts.runs().size(), 2);
}

TEST_F(ScriptLauncherTest, InATestRunScriptsAreNotEvenQueued)
{
    environment.setSuppressSystemPowerCommandsForTesting(true);
    launcher.runAppleScript(u"beep"_s);
    launcher.runAsyncAppleScript(u"beep"_s);
    // Checked before runDue(): a job that was queued and then decided to do nothing would leave
    // the trace just as empty.
    EXPECT_EQ(sys.scheduler.pendingCount(), 0u);
    sys.scheduler.runDue();
    EXPECT_TRUE(sys.trace.ofKind(u"script"_s).isEmpty());
}

TEST_F(ScriptLauncherTest, ToolStartsDetachedOffTheMainThreadWithEachArgumentIntact)
{
    // Spaces, quotes and shell characters must arrive unchanged and as separate list entries. If a
    // shell stood in between, it would split them or expand $(whoami) and the star.
    const QStringList arguments { u"-e"_s, u"tell application \"System Events\" to restart"_s, u"; rm -rf ~"_s,
        u"$(whoami) `id` *"_s };
    launcher.launchTool(u"/usr/bin/osascript"_s, arguments);
    EXPECT_TRUE(sys.processes.calls().isEmpty());

    sys.scheduler.runDue();
    ASSERT_EQ(sys.processes.calls().size(), 1);
    const auto &call = sys.processes.calls().first();
    EXPECT_EQ(call.executablePath, u"/usr/bin/osascript"_s);
    EXPECT_EQ(call.arguments, arguments);
    EXPECT_TRUE(call.detached);
    EXPECT_TRUE(call.offMainThread);
}

// Callers consult the test check before they launch; the launcher itself starts what it is given.
TEST_F(ScriptLauncherTest, LauncherLeavesTheTestCheckToItsCallers)
{
    environment.setSuppressSystemPowerCommandsForTesting(true);
    launcher.launchTool(u"/usr/bin/pmset"_s, { u"sleepnow"_s });
    sys.scheduler.runDue();
    EXPECT_EQ(sys.processes.calls().size(), 1);
}

TEST_F(ScriptLauncherTest, ToolThatCannotStartIsDroppedSilently)
{
    sys.processes.setMissing(u"/usr/bin/pmset"_s, true);
    launcher.launchTool(u"/usr/bin/pmset"_s, { u"displaysleepnow"_s });
    launcher.launchTool(u"/usr/bin/pmset"_s, { u"sleepnow"_s });
    sys.scheduler.runDue();
    // The simulated process service records the attempt even for a missing executable, so two
    // calls mean that the first failure did not hold back the second.
    EXPECT_EQ(sys.processes.calls().size(), 2);
    EXPECT_TRUE(sys.console.lines().isEmpty());
}

// Queued work may run after the launcher is gone: it must hold only its own copies and the platform services.
TEST(ScriptLauncherLifetime, QueuedWorkOutlivesTheLauncher)
{
    tobrin::sim::SimSystem sys;
    TestEnvironment environment { sys.processInfo };
    auto launcher = std::make_unique<ScriptLauncher>(environment, sys.scheduler, sys.scripts, sys.processes);
    QString source = u"beep"_s;
    launcher->runAppleScript(source);
    launcher->launchTool(u"/usr/bin/pmset"_s, { u"sleepnow"_s });
    launcher.reset();
    // Changed after the request but before the queued job runs. A job that kept a reference to
    // this string instead of a copy would run "changed".
    source = u"changed"_s;
    sys.scheduler.runDue();
    ASSERT_EQ(sys.scripts.runs().size(), 1);
    EXPECT_EQ(sys.scripts.runs()[0].source, u"beep"_s);
    EXPECT_EQ(sys.processes.calls().size(), 1);
}

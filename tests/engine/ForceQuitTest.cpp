/*
 * Runs force quit against a simulated desktop and compares what it did with what it told the user.
 * Each test first arranges the running and frontmost applications, then calls the object, which
 * reads that state when it is called. Results are read from the ordered list of effects, the
 * status lines and the termination flag of the simulated process. A refusal has to show both an
 * empty effects list and its own status line, so doing nothing silently does not pass.
 */
#include "Tobrin/engine/ForceQuit.h"

#include "WindowWorld.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace windows;

namespace {

const QString kDialogOpened = u"Force Quit Dialog (\u2325\u2318\u238B)"_s;
// The key stroke goes at once; the script runs on a later turn of its worker.
const QString kDialogEffects[] = { u"key 53 0x180000"_s, u"script tell application \"System Events\""_s };

struct ForceQuitWorld : WindowWorld {
    // Puts the application among the running ones and in front.
    void frontApp(const RunningApplication &application)
    {
        // The list is extended and set back whole, so the applications already running, Safari
        // among them, stay available as other possible targets.
        QList<RunningApplication> running = sys.workspace.runningApplications();
        running.append(application);
        sys.workspace.setRunningApplications(running);
        sys.workspace.setFrontmostApplication(application, false);
    }
    bool terminated(std::int64_t pid) const
    {
        // An ended process stays in the list with its flag set. A pid that is not listed gives
        // false, just like one still running, so a false result alone does not show that the
        // process exists.
        const auto found = sys.workspace.runningApplication(pid);
        return found && found->isTerminated;
    }

    // Declared in the derived struct, so it is built after everything it takes from the base and
    // destroyed before it.
    ForceQuit forceQuit { testEnvironment, target, keys, scripts, sys.processControl, statusLine };
};

} // namespace

// With nothing arranged, the target is Safari, pid 200. The single effect shows that no kill
// follows once the polite request has ended the process.
TEST(ForceQuit, EndsTheFrontmostApplication)
{
    ForceQuitWorld world;
    world.forceQuit.forceQuitFrontmostApplication();
    EXPECT_TRUE(world.terminated(kSafariPid));
    EXPECT_EQ(world.effects(), QStringList({ u"terminate 200 forceTerminate"_s }));
    EXPECT_EQ(world.statuses, QStringList({ u"Force Quit: Safari"_s }));
}

TEST(ForceQuit, KillsWhenTheForceTerminateRequestFailsOrTheProcessLingers)
{
    // Two different failures lead to the same kill: the request is turned down, or it is accepted
    // and the process goes on running. The first is recorded as "failed", the second is not, and
    // the status line is the same for both.
    for (const bool refuses : { true, false }) {
        SCOPED_TRACE(refuses ? "refused" : "still running afterwards");
        ForceQuitWorld world;
        if (refuses)
            world.sys.processControl.setRefusesForceTerminate(kSafariPid);
        else
            world.sys.processControl.setLingersAfterForceTerminate(kSafariPid);
        world.forceQuit.forceQuitFrontmostApplication();
        EXPECT_EQ(world.effects(),
            QStringList({ refuses ? u"terminate 200 forceTerminate failed"_s : u"terminate 200 forceTerminate"_s,
                u"terminate 200 kill"_s }));
        EXPECT_TRUE(world.terminated(kSafariPid));
        EXPECT_EQ(world.statuses, QStringList({ u"Force Quit: Safari"_s }));
    }
}

TEST(ForceQuit, ApplicationWithoutANameIsReportedAsApplication)
{
    ForceQuitWorld world;
    // No name is passed, so the status line has to fall back to the word "Application".
    world.frontApp(app(u"org.example.Tool"_s, 400));
    world.forceQuit.forceQuitFrontmostApplication();
    EXPECT_EQ(world.statuses, QStringList({ u"Force Quit: Application"_s }));
}

TEST(ForceQuit, RefusesDevelopmentTools)
{
    struct Case {
        const char *name;
        QString bundleId;
        QString appName;
        QString executable;
    };
    // Each of the first four rows puts the marker in a single field and leaves the others neutral,
    // so one match in the name, path or bundle identifier is enough. Letter case and surrounding
    // text do not matter: "My ANTIGRAVITY IDE" still matches.
    const Case cases[] = {
        { "name, capital first letter", u"org.example.editor"_s, u"Antigravity"_s, {} },
        { "name, any case", u"org.example.editor"_s, u"My ANTIGRAVITY IDE"_s, {} },
        { "executable path", u"org.example.editor"_s, u"Editor"_s, u"/opt/AntiGravity/bin/editor"_s },
        { "bundle identifier", u"dev.antigravity.app"_s, u"Editor"_s, {} },
        { "Xcode", u"com.apple.dt.Xcode"_s, u"Xcode"_s, {} },
        { "Terminal", u"com.apple.Terminal"_s, u"Terminal"_s, {} },
        { "iTerm", u"com.googlecode.iterm2"_s, u"iTerm"_s, {} },
        { "VS Code", u"com.microsoft.VSCode"_s, u"Code"_s, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ForceQuitWorld world;
        world.frontApp(app(c.bundleId, 400, c.appName));
        world.sys.processControl.setExecutablePath(400, c.executable);
        world.forceQuit.forceQuitFrontmostApplication();
        // The refusal comes before any request is sent, not after a failed one.
        EXPECT_EQ(world.effects(), QStringList());
        EXPECT_FALSE(world.terminated(400));
        EXPECT_EQ(world.statuses, QStringList({ u"Protected Development Environment: "_s + c.appName }));
    }
    // The result is the marker in lower case, "vscode", found in the middle of a longer
    // identifier.
    EXPECT_EQ(ForceQuit::protectedMarker(u"org.example.VSCode-Insiders"_s, u"Editor"_s, {}), u"vscode"_s);
    // "Terminal" as a name and "xcode" in a path protect nothing: unlike "antigravity", these
    // markers do not count there.
    EXPECT_EQ(ForceQuit::protectedMarker(u"org.example.editor"_s, u"Terminal"_s, u"/usr/bin/xcode"_s), std::nullopt);
}

TEST(ForceQuit, FinderIsEndedAndRelaunchedNeverKilled)
{
    ForceQuitWorld world;
    // A lingering process is what brings on the kill for Safari, so this setting proves that
    // Finder is exempt from that step.
    world.sys.processControl.setLingersAfterForceTerminate(kFinderPid);
    world.front(kFinder);
    world.forceQuit.forceQuitFrontmostApplication();
    EXPECT_EQ(world.effects(),
        QStringList({ u"terminate 300 forceTerminate"_s, u"script tell application \"Finder\" to activate"_s }));
    EXPECT_EQ(world.statuses, QStringList({ u"Relaunched Finder"_s }));
}

TEST(ForceQuit, ProgramAloneOpensTheDialogInstead)
{
    ForceQuitWorld world;
    // Replaces the whole list, which leaves no other application to fall back on.
    world.sys.workspace.setRunningApplications({ app(kProgram, kProgramPid, u"Tobrin"_s) });
    world.front(kProgram);
    world.forceQuit.forceQuitFrontmostApplication();
    EXPECT_EQ(world.effects(), QStringList(std::begin(kDialogEffects), std::end(kDialogEffects)));
    // The recorded effect holds only the script's opening line, so the full source is compared
    // here.
    EXPECT_EQ(world.sys.scripts.runs().first().source, ForceQuit::dialogScript());
    EXPECT_EQ(world.statuses, QStringList({ u"No background app \u2014 Opening Dialog"_s, kDialogOpened }));
    EXPECT_FALSE(world.terminated(kProgramPid));
}

TEST(ForceQuit, ProgramInFrontEndsTheApplicationItWorksFor)
{
    ForceQuitWorld world;
    // Safari is still running here, so it becomes the target, where the previous test had to open
    // the dialog.
    world.front(kProgram);
    world.forceQuit.forceQuitFrontmostApplication();
    EXPECT_TRUE(world.terminated(kSafariPid));
    EXPECT_FALSE(world.terminated(kProgramPid));
}

TEST(ForceQuit, SignalsOnlyAVerifiedProcess)
{
    struct Case {
        const char *name;
        std::int64_t pid;
    };
    // An application that the workspace reports under no usable identifier, or under the program's own.
    const Case cases[] = { { "no identifier", 0 }, { "init", 1 }, { "negative", -200 }, { "own", kProgramPid } };
    // A POSIX signal sent to 0 or to a negative number reaches a process group, and 1 is init, so
    // these values must be stopped before any call.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ForceQuitWorld world;
        world.sys.workspace.setRunningApplications({ app(kProgram, kProgramPid) });
        // The bundle identifier is not the program's, so in the "own" case only the comparison of
        // pids can refuse.
        world.sys.workspace.setFrontmostApplication(app(u"org.example.Editor"_s, c.pid, u"Editor"_s), false);
        world.forceQuit.forceQuitFrontmostApplication();
        EXPECT_EQ(world.effects(), QStringList());
        EXPECT_FALSE(world.terminated(kProgramPid));
        EXPECT_EQ(world.statuses, QStringList({ u"Force Quit Failed: Editor"_s }));
    }
    // An identifier that no longer names a running process.
    ForceQuitWorld gone;
    // 4242 is in the valid range and is not the program's own, so it gets past the number check
    // and fails because nothing runs under it.
    gone.sys.workspace.setFrontmostApplication(app(u"org.example.Editor"_s, 4242, u"Editor"_s), false);
    gone.forceQuit.forceQuitFrontmostApplication();
    EXPECT_EQ(gone.effects(), QStringList());
    EXPECT_EQ(gone.statuses, QStringList({ u"Force Quit Failed: Editor"_s }));

    // The second argument is the program's own pid. 2 is the lowest value accepted.
    EXPECT_TRUE(ForceQuit::isSignallable(2, 100));
    EXPECT_FALSE(ForceQuit::isSignallable(1, 100));
    EXPECT_FALSE(ForceQuit::isSignallable(100, 100));
}

TEST(ForceQuit, DialogModeOpensTheDialog)
{
    ForceQuitWorld world;
    // Asking for the dialog skips the search for a target, so the line about a missing background
    // application does not appear.
    world.forceQuit.executeForceQuit(ForceQuitMode::systemDialog);
    EXPECT_EQ(world.effects(), QStringList(std::begin(kDialogEffects), std::end(kDialogEffects)));
    EXPECT_EQ(world.statuses, QStringList({ kDialogOpened }));
    EXPECT_FALSE(world.terminated(kSafariPid));

    ForceQuitWorld active;
    active.forceQuit.executeForceQuit(ForceQuitMode::activeApp);
    EXPECT_TRUE(active.terminated(kSafariPid));
}

TEST(ForceQuit, TestRunEndsNothingAndSendsNoKey)
{
    ForceQuitWorld world;
    // Both entry points must honour the test run, and each still reports what it would have done.
    world.setTestRun(true);
    world.forceQuit.forceQuitFrontmostApplication();
    world.forceQuit.openSystemForceQuitDialog();
    EXPECT_EQ(world.effects(), QStringList());
    EXPECT_EQ(world.statuses,
        QStringList({ u"Force Quit (Test Mode Simulated)"_s, u"[Test Safe] Open Force Quit dialog simulated"_s }));
}

TEST(ForceQuit, DialogScriptIsTheFixedText)
{
    // The text is compared to the last space. The menu item is matched by its beginning, so the
    // rest of its title may vary.
    EXPECT_EQ(ForceQuit::dialogScript(),
        u"tell application \"System Events\"\n    tell process \"Finder\"\n        tell menu bar 1\n"
        "            tell menu bar item 1\n                tell menu 1\n"
        "                    click (first menu item whose name starts with \"Force Quit\")\n"
        "                end tell\n            end tell\n        end tell\n    end tell\nend tell"_s);
}

// A process named only by its window's claim may be any process of the user's: nothing is opened or signalled, and
// the status line says why.
TEST(ForceQuit, AProcessOnlyTheWindowClaimsIsNeverSignalled)
{
    ForceQuitWorld world;
    // A copy of a running entry whose pid would otherwise be accepted. Only the flag set next
    // differs, so the refusal must come from it.
    RunningApplication claimed = *world.sys.workspace.runningApplication(kSafariPid);
    claimed.processIdentifierClaimed = true;
    world.sys.workspace.setFrontmostApplication(claimed, false);
    world.forceQuit.forceQuitFrontmostApplication();
    EXPECT_FALSE(world.terminated(kSafariPid));
    EXPECT_EQ(world.effects(), QStringList());
    EXPECT_EQ(world.statuses, QStringList({ ForceQuit::kUnverifiedText + u"Safari"_s }));
}

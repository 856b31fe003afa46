/*
 * Drives the whole app through launch, activation, reopening, links, closing and quitting on a
 * simulated shell, and checks windows, activation policy and log lines. A launch does part of its
 * work at once and queues the rest on the scheduler, so a test decides with runDue() when the
 * deferred step happens and can place other events before it. Each test, or each row of a table,
 * builds its own AppWorld. Settings are stored before build(), and build() comes before the
 * launch.
 */
#include "AppWorld.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::test {
namespace {

TEST(LaunchSequence, NormalLaunchShowsTheStudioOnTheNextTurn)
{
    AppWorld world;
    world.build();
    // No arguments and an uptime of 3600 make this a normal launch. The table in the next test
    // shows that an uptime of 119 without arguments already counts as a launch at login.
    const auto studio = world.launch({}, 3600.0);

    // Everything before the deferred step happens at once, in order: the key interception starts first.
    EXPECT_EQ(world.logLines.mid(0, 7),
        (QStringList { u"[Tobrin] Initializing EventTapManager..."_s, u"[Tobrin] Session event tap active."_s,
            u"[Tobrin] HID event tap active."_s, u"[Tobrin] Keyboard interception engine active."_s,
            u"[Tobrin] Hardware IOHIDManager active (status: true)."_s,
            u"[Tobrin] App launched. wasStartup: false, dockMode: hideFromDock"_s,
            u"[Tobrin] SMAppService registered main app for Open at Startup."_s }));
    // The window is still hidden and the policy still accessory here, so the checks after runDue()
    // prove that the deferred step made the change.
    EXPECT_FALSE(world.shell().window(studio)->isVisible);
    EXPECT_EQ(world.shell().activationPolicy(), ActivationPolicy::accessory);
    EXPECT_FALSE(world.app->delegate.isStartupLaunch());

    world.sys.scheduler.runDue();
    EXPECT_EQ(world.background().mainWindow(), studio);
    EXPECT_EQ(world.shell().windowDelegate(studio), &world.app->delegate);
    EXPECT_TRUE(world.shell().window(studio)->isVisible);
    EXPECT_EQ(world.shell().keyWindow(), studio);
    EXPECT_TRUE(world.shell().isActive());
    EXPECT_TRUE(world.background().isStudioWindowVisible());
    EXPECT_EQ(world.shell().activationPolicy(), ActivationPolicy::regular);
    EXPECT_TRUE(world.logLines.contains(u"[Tobrin] Restored stored mainWindow: "_s + studioTitle));
    EXPECT_EQ(world.sys.loginItems.status(), LoginItems::Status::enabled);
}

// One launch at login: what the program was started with, the uptime, the stored dock mode, and
// the policy number expected in the last log line.
struct LoginLaunch {
    QStringList arguments;
    double uptime;
    QString dockMode;
    QString policy;
};

TEST(LaunchSequence, LaunchAtLoginHidesEveryWindowButPanels)
{
    // The first three rows are recognised by their argument alone, since 9999 is a long uptime.
    // The last two have no argument and are recognised by the short uptime. The policy follows the
    // dock mode and not the way of recognition: hideFromDock logs 1, showInDock logs 0.
    for (const LoginLaunch &c :
        { LoginLaunch { { u"--startup"_s }, 9999.0, u"hideFromDock"_s, u"1"_s },
            LoginLaunch { { u"--background"_s }, 9999.0, u"hideFromDock"_s, u"1"_s },
            LoginLaunch { { u"-loginItem"_s }, 9999.0, u"showInDock"_s, u"0"_s },
            LoginLaunch { {}, 119.0, u"hideFromDock"_s, u"1"_s }, LoginLaunch { {}, 30.0, u"showInDock"_s, u"0"_s } }) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString() + " uptime " + std::to_string(c.uptime) + " "
            + c.dockMode.toStdString());
        AppWorld world;
        // Stored before build() so that the value is in place when the app is constructed.
        world.sys.settings.setValue(u"Tobrin_StartupDockMode"_s, c.dockMode);
        world.build();
        const auto panel = world.shell().addWindow(u"Clipboard"_s, true, true);
        const auto studio = world.launch(c.arguments, c.uptime);
        // Shown by hand so that the deferred step has something to hide. A window that was hidden
        // all along would pass the check below without proving anything.
        world.shell().setWindowVisible(studio, true);

        // After the five lines of the key interception's start.
        EXPECT_EQ(world.logLines.value(5), u"[Tobrin] App launched. wasStartup: true, dockMode: "_s + c.dockMode);
        EXPECT_TRUE(world.app->delegate.isStartupLaunch());
        world.sys.scheduler.runDue();

        EXPECT_FALSE(world.shell().window(studio)->isVisible);
        EXPECT_TRUE(world.shell().window(panel)->isVisible);
        // The panel is left out altogether: it stays visible, gets no window delegate and is not
        // taken as the main window.
        EXPECT_EQ(world.shell().windowDelegate(panel), nullptr);
        EXPECT_EQ(world.background().mainWindow(), studio);
        EXPECT_FALSE(world.background().isStudioWindowVisible());
        EXPECT_FALSE(world.shell().isActive());
        EXPECT_EQ(world.logLines.constLast(), u"[Tobrin] Startup launch handled. Policy: "_s + c.policy);
    }
}

TEST(LaunchSequence, FirstActivationAfterALoginLaunchIsLoggedOnce)
{
    AppWorld world;
    world.build();
    world.launch({ u"--startup"_s });
    world.sys.scheduler.runDue();
    world.logLines.clear();

    // Only the first activation logs the line and clears the startup flag. The second, after a
    // deactivation, must add nothing, so the log holds exactly one entry.
    world.shell().setActive(true);
    world.shell().setActive(false);
    world.shell().setActive(true);
    EXPECT_EQ(world.logLines, QStringList { u"[Tobrin] Completed silent startup activation."_s });
    EXPECT_FALSE(world.app->delegate.isStartupLaunch());
    // Activation alone shows nothing.
    EXPECT_FALSE(world.background().isStudioWindowVisible());
}

TEST(LaunchSequence, ActivationBeforeTheDeferredStepOpensTheStudioInstead)
{
    AppWorld world;
    world.build();
    const auto studio = world.launch({ u"--startup"_s });
    // Activation comes before runDue() here, the reverse of the previous test. The deferred step
    // then finds that someone has turned to the app and shows the studio instead of hiding it.
    world.shell().setActive(true);
    world.sys.scheduler.runDue();
    EXPECT_TRUE(world.shell().window(studio)->isVisible);
    EXPECT_TRUE(world.background().isStudioWindowVisible());
}

TEST(LaunchSequence, AnotherStartOrALinkDuringALoginLaunchKeepsTheStudioUp)
{
    // The running program hears other starts as soon as it listens, which is before its launch has finished: the
    // login launch's hiding must not undo what they asked for.
    const std::pair<const char *, std::function<void(sim::SimApplicationShell &)>> askers[] {
        { "another start", [](sim::SimApplicationShell &shell) { shell.reopen(); } },
        { "a link", [](sim::SimApplicationShell &shell) { shell.openUrls({ QUrl(u"tobrin://open"_s) }); } },
    };
    for (const auto &[name, ask] : askers) {
        SCOPED_TRACE(name);
        AppWorld world;
        world.build();
        // Arguments and window are set up by hand instead of with world.launch(), because the
        // request has to arrive before finishLaunching().
        world.sys.processInfo.setArguments({ u"/usr/bin/tobrin"_s, u"--startup"_s });
        const auto studio = world.shell().addWindow(studioTitle);
        ask(world.shell());
        world.shell().finishLaunching();
        world.sys.scheduler.runDue();
        EXPECT_TRUE(world.shell().window(studio)->isVisible);
        EXPECT_TRUE(world.background().isStudioWindowVisible());
    }
}

TEST(LaunchSequence, ClosingTheStudioHidesItAndReopenBringsTheSameWindowBack)
{
    AppWorld world;
    world.build();
    const auto studio = world.launch();
    world.sys.scheduler.runDue();
    ASSERT_EQ(world.shell().activationPolicy(), ActivationPolicy::regular);

    // False means that the close was refused: the window is hidden but still exists, so its id
    // stays valid and reopening can show it again.
    EXPECT_FALSE(world.shell().userClosesWindow(studio));
    EXPECT_FALSE(world.shell().isTerminated());
    ASSERT_TRUE(world.shell().window(studio).has_value());
    EXPECT_FALSE(world.shell().window(studio)->isVisible);
    EXPECT_FALSE(world.background().isStudioWindowVisible());
    EXPECT_EQ(world.shell().activationPolicy(), ActivationPolicy::accessory);

    world.logLines.clear();
    EXPECT_TRUE(world.shell().reopen());
    EXPECT_EQ(world.logLines.value(0), u"[Tobrin] applicationShouldHandleReopen called! hasVisibleWindows: false"_s);
    EXPECT_TRUE(world.shell().window(studio)->isVisible);
    // Still one window, so reopening showed the old one and made no second.
    EXPECT_EQ(world.shell().windows().size(), 1);

    world.logLines.clear();
    EXPECT_TRUE(world.shell().reopen());
    EXPECT_EQ(world.logLines.value(0), u"[Tobrin] applicationShouldHandleReopen called! hasVisibleWindows: true"_s);
}

TEST(LaunchSequence, ShowInDockKeepsTheDockIconWhenTheStudioCloses)
{
    AppWorld world;
    world.sys.settings.setValue(u"Tobrin_StartupDockMode"_s, u"showInDock"_s);
    world.build();
    const auto studio = world.launch();
    world.sys.scheduler.runDue();
    world.shell().userClosesWindow(studio);
    // With the default hideFromDock the same close drops the policy to accessory, as the previous
    // test shows.
    EXPECT_EQ(world.shell().activationPolicy(), ActivationPolicy::regular);
}

TEST(LaunchSequence, AnyUrlOnlyBringsUpTheStudio)
{
    AppWorld world;
    world.build();
    const auto studio = world.launch({ u"--startup"_s });
    world.sys.scheduler.runDue();
    // Cleared so that the two trace checks below see only what the links caused.
    world.sys.trace.clear();

    // The second link reads like a command. Neither its host nor its query may have an effect, so
    // no function key mode and no login item entry appears in the trace.
    world.shell().openUrls({ QUrl(u"tobrin://open-studio"_s), QUrl(u"tobrin://delete-everything?really=yes"_s) });
    EXPECT_TRUE(world.shell().window(studio)->isVisible);
    EXPECT_TRUE(world.background().isStudioWindowVisible());
    EXPECT_TRUE(world.sys.trace.ofKind(u"fnMode"_s).isEmpty());
    EXPECT_TRUE(world.sys.trace.ofKind(u"loginItem"_s).isEmpty());
}

TEST(LaunchSequence, KeyWindowIsRecordedOnlyWhenVisibleAndNotAPanel)
{
    AppWorld world;
    world.build();
    world.launch({ u"--startup"_s });
    world.sys.scheduler.runDue();
    const auto panel = world.shell().addWindow(u"Ring"_s, true, true);
    const auto hidden = world.shell().addWindow(u"Hidden"_s);
    const auto visible = world.shell().addWindow(u"Visible"_s, false, true);
    auto &delegate = world.app->delegate;
    const auto stored = world.background().mainWindow();

    // Each of the two calls breaks one condition: the panel is visible but a panel, the other is
    // an ordinary window but hidden. The main window stored by the launch has to survive both.
    delegate.windowDidBecomeKey(panel);
    delegate.windowDidBecomeKey(hidden);
    EXPECT_EQ(world.background().mainWindow(), stored);
    EXPECT_FALSE(world.background().isStudioWindowVisible());

    delegate.windowDidBecomeKey(visible);
    EXPECT_EQ(world.background().mainWindow(), visible);
    EXPECT_TRUE(world.background().isStudioWindowVisible());
}

TEST(LaunchSequence, TerminationRestoresTheStandardFunctionKeyMode)
{
    AppWorld world;
    world.build();
    world.launch();
    world.sys.scheduler.runDue();
    world.sys.trace.clear();
    world.app->menu.choose(u"quit"_s);
    EXPECT_TRUE(world.shell().isTerminated());
    // The trace may hold other function key entries besides the one wanted, so one write with the
    // value false anywhere after the quit is enough.
    bool wroteStandard = false;
    for (const sim::TraceEntry &e : world.sys.trace.ofKind(u"fnMode"_s))
        wroteStandard |= e.fields.value(u"op"_s) == u"write"_s && e.fields.value(u"value"_s) == false;
    EXPECT_TRUE(wroteStandard);
}

TEST(LaunchSequence, TheDeferredStepDoesNothingOnceTheDelegateIsGone)
{
    AppWorld world;
    world.build();
    const auto studio = world.launch();
    // The shell outlives the app in this test, so its pointer to the delegate is cleared before
    // the app is destroyed. The step queued by launch() is still due and runs in runDue(), where
    // it must notice that its delegate is gone and leave the window hidden.
    world.shell().setDelegate(nullptr);
    world.app.reset();
    world.sys.scheduler.runDue();
    EXPECT_FALSE(world.shell().window(studio)->isVisible);
}

} // namespace
} // namespace tobrin::test

/*
 * Checks how the background mode manager turns stored settings and calls into dock policy, studio
 * window handling, login-item registration and observer calls. Each test builds its own simulated
 * world, acts on the manager and reads the result from the settings, the shell, the trace, the
 * script runs or the collected log lines. Login-item scripts are queued on the simulated
 * scheduler, so tests that look at script runs call runDue() first. Seeded settings must be in
 * place before build(), because the manager reads them while it is constructed.
 */
#include "AppWorld.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::test {
namespace {

// One creation case: the settings found at start and the state the manager must derive from them.
// The name becomes the suffix of the generated test.
struct StoredSettings {
    const char *name;
    QVariantMap stored;
    bool openAtStartup;
    StartupDockMode mode;
    BackgroundBehavior behavior;
    ActivationPolicy policy;
};

class BackgroundModeCreation : public ::testing::TestWithParam<StoredSettings> { };

TEST_P(BackgroundModeCreation, ReadsSettingsWithFallbacksAndAppliesThePolicy)
{
    AppWorld world;
    for (auto it = GetParam().stored.cbegin(); it != GetParam().stored.cend(); ++it)
        world.sys.settings.setValue(it.key(), it.value());
    // Taken after seeding and before build(), so the comparison below catches a write made during
    // construction.
    const QMap<QString, QVariant> before = world.sys.settings.all();
    auto &bg = world.build().background;

    EXPECT_EQ(bg.openAtStartup(), GetParam().openAtStartup);
    EXPECT_EQ(bg.startupDockMode(), GetParam().mode);
    EXPECT_EQ(bg.behavior(), GetParam().behavior);
    EXPECT_FALSE(bg.isStudioWindowVisible());
    EXPECT_TRUE(bg.isGlobalSummonShortcutEnabled());
    // The policy is already applied by construction alone; no setter has been called yet.
    EXPECT_EQ(world.shell().activationPolicy(), GetParam().policy);
    // Creation writes nothing back and registers nothing.
    EXPECT_EQ(world.sys.settings.all(), before);
    EXPECT_TRUE(world.sys.trace.ofKind(u"loginItem"_s).isEmpty());
}

// A valid dock mode decides by itself. Without the mode key, the older boolean decides: false
// gives showInDock. Matching is by exact case, so "ShowInDock" and "MenuBarOnly" count as unknown
// and fall back to hideFromDock and menuBarOnly. In "modeWinsOverLegacy" the boolean true would
// mean hideFromDock, yet the stored showInDock stands.
INSTANTIATE_TEST_SUITE_P(Settings, BackgroundModeCreation,
    ::testing::Values(StoredSettings { "fresh", {}, true, StartupDockMode::hideFromDock,
                          BackgroundBehavior::menuBarOnly, ActivationPolicy::accessory },
        StoredSettings { "legacyFalseOnly", { { u"Tobrin_BackgroundModeEnabled"_s, false } }, true,
            StartupDockMode::showInDock, BackgroundBehavior::menuBarOnly, ActivationPolicy::regular },
        StoredSettings { "unknownModeNoLegacy", { { u"Tobrin_StartupDockMode"_s, u"ShowInDock"_s } }, true,
            StartupDockMode::hideFromDock, BackgroundBehavior::menuBarOnly, ActivationPolicy::accessory },
        StoredSettings { "modeWinsOverLegacy",
            { { u"Tobrin_StartupDockMode"_s, u"showInDock"_s }, { u"Tobrin_BackgroundModeEnabled"_s, true } }, true,
            StartupDockMode::showInDock, BackgroundBehavior::menuBarOnly, ActivationPolicy::regular },
        StoredSettings { "storedValues",
            { { u"Tobrin_OpenAtStartup"_s, false }, { u"Tobrin_StartupDockMode"_s, u"hideFromDock"_s },
                { u"Tobrin_BackgroundBehavior"_s, u"stealthLowPower"_s } },
            false, StartupDockMode::hideFromDock, BackgroundBehavior::stealthLowPower, ActivationPolicy::accessory },
        StoredSettings { "unknownBehavior", { { u"Tobrin_BackgroundBehavior"_s, u"MenuBarOnly"_s } }, true,
            StartupDockMode::hideFromDock, BackgroundBehavior::menuBarOnly, ActivationPolicy::accessory }),
    [](const auto &param) { return std::string(param.param.name); });

TEST(BackgroundModeManager, PolicyFollowsDockModeAndWindowVisibility)
{
    AppWorld world;
    auto &bg = world.build().background;
    struct Case {
        StartupDockMode mode;
        bool visible;
        ActivationPolicy policy;
    };
    // All four combinations: the policy is accessory only when the dock mode hides the program and
    // no studio window is visible. One manager goes through them in turn, so each step also tests
    // the change from the state before.
    for (const Case c : { Case { StartupDockMode::hideFromDock, false, ActivationPolicy::accessory },
             Case { StartupDockMode::hideFromDock, true, ActivationPolicy::regular },
             Case { StartupDockMode::showInDock, false, ActivationPolicy::regular },
             Case { StartupDockMode::showInDock, true, ActivationPolicy::regular } }) {
        SCOPED_TRACE(rawValue(c.mode).toStdString() + (c.visible ? " visible" : " hidden"));
        bg.setStartupDockMode(c.mode);
        bg.setStudioWindowVisible(c.visible);
        EXPECT_EQ(world.shell().activationPolicy(), c.policy);
    }
    // The policy is set only when it differs: a repeated write changes nothing on the system.
    world.sys.trace.clear();
    // The loop ended with showInDock and a visible window, so both calls repeat the current state
    // and must leave no policy entry in the trace.
    bg.setStudioWindowVisible(true);
    bg.setStartupDockMode(StartupDockMode::showInDock);
    EXPECT_TRUE(world.sys.trace.ofKind(u"policy"_s).isEmpty());
}

TEST(BackgroundModeManager, WritesStoreTheirValuesAndAnnounceEvenWhenUnchanged)
{
    AppWorld world;
    auto &bg = world.build().background;
    QSignalSpy modeSpy(&bg, &BackgroundModeManager::startupDockModeChanged);

    // A fresh manager already has hideFromDock, so this write changes nothing and still must emit
    // the signal and store both keys.
    bg.setStartupDockMode(StartupDockMode::hideFromDock);
    EXPECT_EQ(modeSpy.count(), 1);
    EXPECT_EQ(world.sys.settings.value(u"Tobrin_StartupDockMode"_s), u"hideFromDock"_s);
    // The older boolean is kept in step with the mode: hideFromDock stores true and showInDock
    // stores false. Setting the boolean through its own setter changes the mode in turn.
    EXPECT_EQ(world.sys.settings.value(u"Tobrin_BackgroundModeEnabled"_s), true);
    bg.setBackgroundModeEnabled(false);
    EXPECT_EQ(bg.startupDockMode(), StartupDockMode::showInDock);
    EXPECT_EQ(world.sys.settings.value(u"Tobrin_BackgroundModeEnabled"_s), false);

    const auto before = world.sys.settings.all();
    bg.setBehavior(BackgroundBehavior::hideOnWindowClose);
    auto after = world.sys.settings.all();
    // take() removes the new key from the copy, so the comparison that follows shows that
    // setBehavior() touched no other setting.
    EXPECT_EQ(after.take(u"Tobrin_BackgroundBehavior"_s), u"hideOnWindowClose"_s);
    EXPECT_EQ(after, before);

    // The four flags are never stored.
    bg.setShowMenuBarIcon(false);
    bg.setZeroPowerIdleEngine(false);
    bg.setCloseWindowHidesToBackground(false);
    bg.setGlobalSummonShortcutEnabled(false);
    // The one extra key is the behavior written after the snapshot; the four flags add none.
    EXPECT_EQ(world.sys.settings.all().size(), before.size() + 1);
}

TEST(BackgroundModeManager, OpenAtStartupWriteRegistersEveryTime)
{
    AppWorld world;
    auto &bg = world.build().background;
    bg.setOpenAtStartup(true);
    bg.setOpenAtStartup(true); // already registered: no second registration, but the script runs again
    world.sys.scheduler.runDue();
    EXPECT_EQ(world.sys.settings.value(u"Tobrin_OpenAtStartup"_s), true);
    // The second call finds the login item enabled and skips the registration, so the trace holds
    // a single "register" while two scripts have run.
    EXPECT_EQ(world.traced(u"loginItem"_s, u"operation"_s), QStringList { u"register"_s });
    EXPECT_EQ(world.sys.loginItems.status(), LoginItems::Status::enabled);
    EXPECT_EQ(world.sys.scripts.runs().size(), 2);
}

TEST(BackgroundModeManager, OpenStudioWindowWithoutAnyWindowOpensTheSceneItself)
{
    AppWorld world;
    auto &bg = world.build().background;
    bg.openStudioWindow();

    // The window is made here: no URL goes out that would come back to the program.
    EXPECT_EQ(world.traced(u"openURL"_s, u"url"_s), QStringList {});
    ASSERT_EQ(world.shell().windows().size(), 1);
    EXPECT_EQ(world.shell().windows().first().title, studioTitle);
    EXPECT_TRUE(world.shell().windows().first().isVisible);
    // The order matters: the scene's window is created first and only then made key.
    EXPECT_EQ(world.traced(u"window"_s, u"action"_s), (QStringList { u"created"_s, u"madeKey"_s }));
    EXPECT_TRUE(bg.isStudioWindowVisible());
    // The dock mode is still hideFromDock here; the visible window alone raises the policy to
    // regular.
    EXPECT_EQ(world.shell().activationPolicy(), ActivationPolicy::regular);
    EXPECT_TRUE(world.shell().isActive());
}

TEST(BackgroundModeManager, OpenStudioWindowRunsTheInstalledActionInsteadOfTheScene)
{
    AppWorld world;
    auto &bg = world.build().background;
    int runs = 0;
    // With no window to restore, an installed action takes the place of opening the scene, so the
    // shell must end with no window of its own making.
    bg.setOpenWindowAction([&runs] { ++runs; });
    bg.openStudioWindow();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(world.shell().windows().isEmpty());
}

TEST(BackgroundModeManager, OpenStudioWindowRestoresTheStoredWindowThenEveryOtherWindowButPanels)
{
    AppWorld world;
    auto &bg = world.build().background;
    const auto other = world.shell().addWindow(u"Other"_s);
    const auto panel = world.shell().addWindow(u"Panel"_s, true);
    const auto studio = world.shell().addWindow(studioTitle);
    // The stored window starts miniaturized, so restoring it has to undo that as well as show it.
    world.shell().setMiniaturized(studio, true);
    bg.setMainWindow(studio);
    int actionRuns = 0;
    bg.setOpenWindowAction([&actionRuns] { ++actionRuns; });
    // Drops what was logged during the setup, since the full list of lines is compared below.
    world.logLines.clear();

    bg.openStudioWindow();
    world.sys.scheduler.runDue();

    // The action is only for the case without windows; here there are windows to restore, so it
    // must not run.
    EXPECT_EQ(actionRuns, 0);
    EXPECT_FALSE(world.shell().window(studio)->isMiniaturized);
    EXPECT_TRUE(world.shell().window(other)->isVisible);
    EXPECT_FALSE(world.shell().window(panel)->isVisible);
    // The studio title appears twice: first as the stored main window, then again in the walk over
    // the windows, which follows the order they were added. The panel is in the count of 3 but
    // gets no line.
    EXPECT_EQ(world.logLines,
        (QStringList { u"[Tobrin] openStudioWindow invoked. Current policy: 0, window count: 3"_s,
            u"[Tobrin] Restored stored mainWindow: "_s + studioTitle, u"[Tobrin] Restored window: Other"_s,
            u"[Tobrin] Restored window: "_s + studioTitle }));
    // The end state alone would miss a panel that was shown and hidden again; the trace would
    // still name it.
    const QStringList titles = world.traced(u"window"_s, u"title"_s);
    EXPECT_FALSE(titles.contains(u"Panel"_s));
}

TEST(BackgroundModeManager, MainWindowIsAWeakReference)
{
    AppWorld world;
    auto &bg = world.build().background;
    const auto studio = world.shell().addWindow(studioTitle, false, true);
    bg.setMainWindow(studio);
    ASSERT_TRUE(world.shell().userClosesWindow(studio)); // no delegate yet: the window really closes
    // The manager does not keep a closed window alive or report its stale id: mainWindow() turns
    // empty without another setMainWindow() call.
    EXPECT_FALSE(bg.mainWindow().has_value());
}

TEST(BackgroundModeManager, HideStudioWindowOrdersOutOrdinaryWindowsAndLeavesPanels)
{
    AppWorld world;
    auto &bg = world.build().background;
    const auto studio = world.shell().addWindow(studioTitle, false, true);
    const auto panel = world.shell().addWindow(u"Scratchpad"_s, true, true);
    // Brings the policy to regular first, so the fall back to accessory after hiding is a real
    // change and not the starting state.
    bg.setStudioWindowVisible(true);
    ASSERT_EQ(world.shell().activationPolicy(), ActivationPolicy::regular);

    bg.hideStudioWindow();
    EXPECT_FALSE(world.shell().window(studio)->isVisible);
    EXPECT_TRUE(world.shell().window(panel)->isVisible);
    EXPECT_FALSE(bg.isStudioWindowVisible());
    EXPECT_EQ(world.shell().activationPolicy(), ActivationPolicy::accessory);
    EXPECT_EQ(world.shell().windows().size(), 2); // nothing closed
}

TEST(BackgroundModeManager, ResetToFactoryDefaultsRegistersAndRemovesTheStoredKeys)
{
    AppWorld world;
    // Each seeded value differs from its default, so the reset has to change all three and cannot
    // pass by doing nothing.
    world.sys.settings.setValue(u"Tobrin_OpenAtStartup"_s, false);
    world.sys.settings.setValue(u"Tobrin_StartupDockMode"_s, u"showInDock"_s);
    world.sys.settings.setValue(u"Tobrin_BackgroundBehavior"_s, u"stealthLowPower"_s);
    auto &bg = world.build().background;

    bg.resetToFactoryDefaults();
    EXPECT_TRUE(bg.openAtStartup());
    EXPECT_EQ(bg.startupDockMode(), StartupDockMode::hideFromDock);
    EXPECT_EQ(bg.behavior(), BackgroundBehavior::menuBarOnly);
    // The list includes the older boolean, which this test never seeds: writing the dock mode
    // stores it too, so the reset must remove the keys after setting the defaults.
    for (const QString &key : { u"Tobrin_OpenAtStartup"_s, u"Tobrin_StartupDockMode"_s,
             u"Tobrin_BackgroundModeEnabled"_s, u"Tobrin_BackgroundBehavior"_s })
        EXPECT_FALSE(world.sys.settings.contains(key)) << key.toStdString();
    // The reset leaves the program registered at login although the stored key is gone. This test
    // never calls runDue(), so the registration happens within the call itself.
    EXPECT_EQ(world.sys.loginItems.status(), LoginItems::Status::enabled);
    EXPECT_EQ(world.shell().activationPolicy(), ActivationPolicy::accessory);
}

// The two signs a launch is judged by, the arguments without the program path and the uptime in
// seconds, with the expected answer.
struct LaunchSigns {
    QStringList arguments;
    double uptime;
    bool atLogin;
};

TEST(BackgroundModeManager, RecognisesALaunchAtLogin)
{
    AppWorld world;
    auto &bg = world.build().background;
    // An argument must match exactly, so "--startup=1" and "--Startup" do not count. The uptime of
    // 5000 keeps the second sign out of the argument cases. Without arguments, an uptime below 120
    // counts as a login: 119.999 does, 120.0 does not.
    for (const LaunchSigns &c : { LaunchSigns { { u"--startup"_s }, 5000.0, true },
             LaunchSigns { { u"--background"_s }, 5000.0, true }, LaunchSigns { { u"-loginItem"_s }, 5000.0, true },
             LaunchSigns { { u"--startup=1"_s }, 5000.0, false }, LaunchSigns { { u"--Startup"_s }, 5000.0, false },
             LaunchSigns { { u"tobrin://--startup"_s }, 5000.0, false }, LaunchSigns { {}, 119.0, true },
             LaunchSigns { {}, 119.999, true }, LaunchSigns { {}, 120.0, false }, LaunchSigns { {}, 121.0, false } }) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString() + " uptime " + std::to_string(c.uptime));
        world.sys.processInfo.setArguments(QStringList { u"/usr/bin/tobrin"_s } + c.arguments);
        world.sys.clock.setUptimeAtZero(c.uptime);
        // The same manager answers every case, so the signs must be read at each call and not
        // remembered from construction.
        EXPECT_EQ(bg.wasLaunchedAtStartupOrLogin(), c.atLogin);
    }
}

// The login item's status before the call, the state asked for, and the operation and log line
// that must follow.
struct Registration {
    LoginItems::Status status;
    bool enabled;
    QString operation; // empty: none
    QString logLine; // empty: none
};

TEST(BackgroundModeManager, RegistrationFollowsTheStatus)
{
    const QString registered = u"[Tobrin] SMAppService registered main app for Open at Startup."_s;
    const QString unregistered = u"[Tobrin] SMAppService unregistered main app from Open at Startup."_s;
    using S = LoginItems::Status;
    // Enabling registers from every status except enabled; disabling unregisters only from
    // enabled. The remaining cases leave the login item alone and log nothing.
    for (const Registration &c : { Registration { S::notRegistered, true, u"register"_s, registered },
             Registration { S::requiresApproval, true, u"register"_s, registered },
             Registration { S::notFound, true, u"register"_s, registered }, Registration { S::enabled, true, {}, {} },
             Registration { S::enabled, false, u"unregister"_s, unregistered },
             Registration { S::notRegistered, false, {}, {} }, Registration { S::requiresApproval, false, {}, {} },
             Registration { S::notFound, false, {}, {} } }) {
        SCOPED_TRACE(rawValue(c.status).toStdString() + (c.enabled ? " enable" : " disable"));
        // A new world for each case keeps trace entries, log lines and script runs from adding up
        // across cases.
        AppWorld world;
        auto &bg = world.build().background;
        // Set after build(), so the manager has to ask for the status when it syncs.
        world.sys.loginItems.setStatus(c.status);
        bg.syncOpenAtStartupRegistration(c.enabled);
        world.sys.scheduler.runDue();
        EXPECT_EQ(world.traced(u"loginItem"_s, u"operation"_s),
            c.operation.isEmpty() ? QStringList {} : QStringList { c.operation });
        EXPECT_EQ(world.logLines, c.logLine.isEmpty() ? QStringList {} : QStringList { c.logLine });
        // The login-item script runs in every case, the disable script too.
        ASSERT_EQ(world.sys.scripts.runs().size(), 1);
        EXPECT_TRUE(world.sys.scripts.runs().first().offMainThread);
        // The script must contain the delete command exactly when disabling, whatever the status
        // was.
        EXPECT_EQ(world.sys.scripts.runs().first().source.contains(u"delete login item"_s), !c.enabled);
    }
}

TEST(BackgroundModeManager, RegistrationFailuresAreLoggedAndTheSettingStands)
{
    AppWorld world;
    auto &bg = world.build().background;
    // Both roads to a login item fail here, the registration and the script; neither may undo the
    // setting or stop the other.
    world.sys.loginItems.setFailure(u"Operation not permitted"_s);
    world.sys.scripts.setScriptsFail(true);
    bg.setOpenAtStartup(true);
    world.sys.scheduler.runDue();
    EXPECT_TRUE(bg.openAtStartup());
    // The registration notice comes first because it is made during the call, while the script
    // runs later from the scheduler.
    EXPECT_EQ(world.logLines,
        (QStringList { u"[Tobrin] SMAppService registration notice: Operation not permitted"_s,
            u"[Tobrin] System Events login item sync notice: the login-item script did not run"_s }));
}

TEST(BackgroundModeManager, LoginItemScriptsQuoteNameAndPath)
{
    // Quotes and backslashes get a backslash in front inside the script: the path /opt/To "b\rin
    // becomes /opt/To \"b\\rin. The literals below show this escaped once more for C++.
    EXPECT_EQ(BackgroundModeManager::loginItemScript(true, u"Tobrin"_s, u"/opt/To \"b\\rin"_s),
        u"tell application \"System Events\"\n"
        u"    if not (exists login item \"Tobrin\") then\n"
        u"        make new login item at end with properties {path:\"/opt/To \\\"b\\\\rin\", hidden:true}\n"
        u"    end if\n"
        u"end tell"_s);
    // Removal goes by name alone, so the path given here appears nowhere in the script, and the
    // quoted name is escaped in both places.
    EXPECT_EQ(BackgroundModeManager::loginItemScript(false, u"My \"App\""_s, u"/x"_s),
        u"tell application \"System Events\"\n"
        u"    if exists login item \"My \\\"App\\\"\" then\n"
        u"        delete login item \"My \\\"App\\\"\"\n"
        u"    end if\n"
        u"end tell"_s);
}

TEST(BackgroundModeManager, LoginItemScriptUsesBundleNameAndSkipsTheTestHost)
{
    AppWorld world;
    auto &bg = world.build().background;
    // Without a bundle name the script falls back to "Tobrin"; the path is still the bundle path
    // set on the next line.
    world.sys.processInfo.setBundleName(std::nullopt);
    world.sys.processInfo.setBundlePath(u"/opt/tobrin/bin/tobrin"_s);
    bg.syncOpenAtStartupRegistration(true);
    world.sys.scheduler.runDue();
    ASSERT_EQ(world.sys.scripts.runs().size(), 1);
    EXPECT_EQ(world.sys.scripts.runs().first().source,
        BackgroundModeManager::loginItemScript(true, u"Tobrin"_s, u"/opt/tobrin/bin/tobrin"_s));

    world.sys.processInfo.setBundleIdentifier(u"com.apple.dt.xctest.tool"_s);
    // The first sync left the status at enabled. Without this step the second sync would have
    // nothing to register, and the last check would pass without proving anything.
    world.sys.loginItems.setStatus(LoginItems::Status::notRegistered);
    bg.syncOpenAtStartupRegistration(true);
    world.sys.scheduler.runDue();
    EXPECT_EQ(world.sys.scripts.runs().size(), 1); // no script for the test host
    EXPECT_EQ(world.sys.loginItems.status(), LoginItems::Status::enabled); // but the registration ran
}

TEST(BackgroundModeManager, QuickTogglesEndWithTheLastRequestApplied)
{
    AppWorld world;
    auto &bg = world.build().background;
    // The first request's script is under way when the others arrive. The second and third are
    // overtaken by the fourth, so only the scripts for the first (enable) and the last (disable)
    // run.
    bg.setOpenAtStartup(true);
    bg.setOpenAtStartup(false);
    bg.setOpenAtStartup(true);
    bg.setOpenAtStartup(false);
    world.sys.scheduler.runDue();

    // The registration itself must also end with the last request, not just the scripts.
    EXPECT_EQ(world.sys.loginItems.status(), LoginItems::Status::notRegistered);
    // One script at a time, in order; the requests overtaken while the first one ran are dropped.
    ASSERT_EQ(world.sys.scripts.runs().size(), 2);
    EXPECT_FALSE(world.sys.scripts.runs()[0].source.contains(u"delete"_s));
    EXPECT_TRUE(world.sys.scripts.runs()[1].source.contains(u"delete"_s));

    // Later requests still run once the queue is idle again.
    bg.setOpenAtStartup(true);
    world.sys.scheduler.runDue();
    // Two runs from before plus this one: the dropped requests must not leave the queue blocked or
    // come back later.
    ASSERT_EQ(world.sys.scripts.runs().size(), 3);
    EXPECT_FALSE(world.sys.scripts.runs()[2].source.contains(u"delete"_s));
}

// The key-grab planner learns of the window and the summon switch through its observers; a removed one hears
// nothing more.
TEST(BackgroundModeManager, SummonSwitchObserversHearEachSetting)
{
    AppWorld world;
    auto &bg = world.build().background;
    int first = 0;
    int second = 0;
    const auto firstId = bg.addChangeObserver([&first] { ++first; });
    bg.addChangeObserver([&second] { ++second; });
    bg.setGlobalSummonShortcutEnabled(false);
    // Setting the same value again is announced too, which is why the first observer reaches 2
    // before its removal.
    bg.setGlobalSummonShortcutEnabled(false);
    bg.removeChangeObserver(firstId);
    // Removing an id a second time must do nothing, and above all must not take the other observer
    // away.
    bg.removeChangeObserver(firstId);
    bg.setGlobalSummonShortcutEnabled(true);
    EXPECT_EQ(first, 2);
    // Two calls before the removal and one after it; the first observer misses only the last.
    EXPECT_EQ(second, 3);
}

} // namespace
} // namespace tobrin::test

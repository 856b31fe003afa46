/*
 * Runs actions through the executor in a simulated world and compares the ordered list of effects
 * that comes out, such as key strokes, pasteboard writes, panel calls and status texts. One table
 * gives the expected effects of each bare action twice, for normal use and for a test run, and two
 * tests walk it. The other tests cover configured actions: their options, how their uses are
 * counted, and where their keys go when the program itself is in front. Each table case gets a
 * fresh world, and simulated time must be moved on before delayed effects and counts can be
 * checked.
 */
#include "DispatchWorld.h"
#include "Tobrin/platform/OwnEventMarker.h"

#include <gtest/gtest.h>

#include <memory>

using namespace dispatch;
using namespace Qt::Literals::StringLiterals;

namespace {

// The text a snippet action pastes when none is configured. The bare action and a configured empty
// snippet are both expected to fall back to it.
const QString kSnippet = u"Sent from my MacBook Air via Tobrin"_s;

// Builds the expected trace line from the arguments ScreenCapture itself gives for the mode. The
// tests therefore pin which mode and destination are chosen, not how the arguments are spelled.
QString capture(ScreenCaptureMode mode)
{
    return (u"process /usr/sbin/screencapture "_s
        + ScreenCapture::arguments(mode, ScreenCaptureDestination::clipboard).join(u' '));
}

// One row of the table: an action and its effects in two situations. Both lists are compared
// whole, so a missing, extra or reordered effect fails the row.
struct BareCase {
    KeyAction action;
    // With another application in front, once everything the action started has run.
    QStringList performed;
    // In a test run with the program in front and Safari's window behind it.
    QStringList inTestRun;
};

// Every action of the catalogue, in catalogue order.
std::vector<BareCase> bareCases()
{
    using A = KeyAction;
    // The whole effect of a targeted key in a test run: Safari is still brought to the front, but
    // the key is not posted.
    const QStringList activate { u"activate com.apple.Safari"_s };
    // For actions whose key is meant for the application the user works in. With another
    // application in front the key is posted without any activation; in the test run the
    // activation takes its place. A status, if there is one, follows in both. For copy that gives
    // "key 8 0x100000" then "status Copied (⌘C)", against "activate com.apple.Safari" then the
    // same status. The action is only a placeholder here, which with() replaces.
    auto targeted = [&activate](const QString &key, const QString &status = {}) {
        BareCase c { A::unassigned, { key }, activate };
        if (!status.isEmpty()) {
            c.performed.append(u"status "_s + status);
            c.inTestRun.append(u"status "_s + status);
        }
        return c;
    };
    // For actions a test run does not change at the executor: the call is still handed on, even
    // for restart or shut down, and here only the trace receives it. An empty list states that the
    // action does nothing in either situation.
    auto same = [](A a, const QStringList &effects) { return BareCase { a, effects, effects }; };
    // For actions of which nothing may remain in a test run, neither a key, a script, a process
    // nor a pasteboard write.
    auto silent = [](A a, const QStringList &effects) { return BareCase { a, effects, {} }; };
    // Takes the row by value, so the caller's row stays as it was and the changed copy is
    // returned.
    auto with = [](BareCase c, A a) {
        c.action = a;
        return c;
    };
    // Expects the launcher call with both the bundle identifier and the path. Which of the two
    // gets opened is the launcher's decision and is not tested here.
    auto launch = [](const char *bundle, const char *path) {
        return QStringList { u"launchApp(%1, %2)"_s.arg(QLatin1StringView(bundle), QLatin1StringView(path)) };
    };
    // The rows must follow the order of the KeyAction catalogue, so a new action needs its row at
    // the same position. The rows written out in full are those that keep only part of their
    // effects in a test run. Mission Control, for example, still opens its application and shows
    // its status but loses key 126, and Spotlight keeps only its status.
    return {
        silent(A::screenCapture, { capture(ScreenCaptureMode::region) }),
        same(A::toggleMicMute, { u"toggleMicrophoneMute()"_s }),
        same(A::showActionsRing, { u"panel actionsRing show"_s }),
        same(A::keyboardShortcut, { u"status Shortcut triggered"_s }),
        same(A::openApplication, { u"executeOpenApplication(open_application, none)"_s }),
        same(A::openWebURL, { u"openURL(none)"_s }),
        same(A::aiAssistant, { u"triggerAIAssistant()"_s }),
        same(A::smartWorkFocus,
            QStringList { u"sendSystemKey(7)"_s } + launch("com.apple.Notes", "/System/Applications/Notes.app")),
        { A::smartMeetingMute, { u"sendSystemKey(7)"_s, u"key 4 0x180000"_s }, { u"sendSystemKey(7)"_s } },
        silent(A::smartCleanDesk, { u"key 103 0x0"_s }),
        silent(A::textSnippet, { u"pasteboard clear"_s, u"pasteboard write "_s + kSnippet, u"key 9 0x100000"_s }),
        same(A::clipboardHistory, { u"panel clipboardHistory show"_s }),
        same(A::quickAppFlip, { u"quickFlip(none)"_s }),
        same(A::actionChain, { u"status Action Chain triggered"_s }),
        same(A::floatingScratchpad, { u"panel scratchpad show"_s }),
        same(A::snapWindowLeft, { u"snapFrontWindow(left)"_s }),
        same(A::snapWindowRight, { u"snapFrontWindow(right)"_s }),
        same(A::snapWindowMaximize, { u"snapFrontWindow(maximize)"_s }),
        same(A::advancedClick, { u"simulateSecondaryClick()"_s }),
        silent(A::appExpose, { u"key 125 0x40000"_s }),
        with(targeted(u"key 33 0x100000"_s, u"Back (⌘[)"_s), A::back),
        same(A::brightnessDown, { u"adjustBrightness(-0.0625)"_s }),
        same(A::brightnessUp, { u"adjustBrightness(0.0625)"_s }),
        same(A::calculator, launch("com.apple.calculator", "/System/Applications/Calculator.app")),
        with(targeted(u"key 13 0x100000"_s), A::closeBrowserTab),
        with(targeted(u"key 13 0x100000"_s), A::closeWindow),
        with(targeted(u"key 8 0x100000"_s, u"Copied (⌘C)"_s), A::copy),
        with(targeted(u"key 7 0x100000"_s, u"Cut (⌘X)"_s), A::cut),
        with(targeted(u"key 117 0x0"_s), A::delete_),
        silent(A::desktopLeft, { u"key 123 0x40000"_s }),
        silent(A::desktopRight, { u"key 124 0x40000"_s }),
        silent(A::dictation, { u"key 96 0x0"_s, u"script tell application \"System Events\" to key code 96"_s }),
        silent(A::doNotDisturb, { u"key 97 0x0"_s, u"script tell application \"System Events\" to key code 97"_s }),
        same(A::finder, launch("com.apple.finder", "/System/Library/CoreServices/Finder.app")),
        same(A::forceQuit, { u"forceQuitFrontmostApplication()"_s }),
        silent(A::lockScreen, { u"key 12 0x140000"_s }),
        same(A::minimizeWindow, { u"executeMinimizeWindow()"_s }),
        { A::missionControl,
            { u"openURL file:///System/Applications/Mission Control.app"_s, u"key 126 0x40000"_s,
                u"status Mission Control"_s },
            { u"openURL file:///System/Applications/Mission Control.app"_s, u"status Mission Control"_s } },
        same(A::mute, { u"toggleMute()"_s }),
        with(targeted(u"key 17 0x100000"_s), A::newBrowserTab),
        with(targeted(u"key 45 0x100000"_s), A::newBrowserWindow),
        same(A::nextTrack, { u"executeMediaNext()"_s }),
        silent(A::notes, { u"openURL file:///System/Applications/Notes.app"_s }),
        with(targeted(u"key 9 0x100000"_s, u"Pasted (⌘V)"_s), A::paste),
        same(A::playPause, { u"executeMediaPlayPause()"_s }),
        same(A::previousTrack, { u"executeMediaPrevious()"_s }),
        with(targeted(u"key 6 0x120000"_s, u"Redo (⇧⌘Z)"_s), A::redo),
        with(targeted(u"key 15 0x100000"_s, u"Refreshed (⌘R)"_s), A::refresh),
        same(A::restart, { u"executeSystemRestart()"_s }),
        same(A::safari, launch("com.apple.Safari", "/Applications/Safari.app")),
        with(targeted(u"key 0 0x100000"_s, u"Selected All (⌘A)"_s), A::selectAll),
        { A::showDesktop, { u"key 103 0x0"_s, u"key 99 0x100000"_s }, activate },
        same(A::shutDown, { u"executeSystemShutDown()"_s }),
        same(A::sleepDevice, { u"executeSystemSleep()"_s }),
        same(A::sleepDisplay, { u"executeDisplaySleep()"_s }),
        { A::spotlight,
            { u"key 49 0x100000"_s, u"status Spotlight"_s,
                u"script tell application \"System Events\" to key code 49 using command down"_s },
            { u"status Spotlight"_s } },
        same(A::systemSettings, launch("com.apple.systempreferences", "/System/Applications/System Settings.app")),
        same(A::terminal, launch("com.apple.Terminal", "/System/Applications/Utilities/Terminal.app")),
        same(A::toggleFullscreen, { u"executeToggleFullscreen()"_s }),
        with(targeted(u"key 6 0x100000"_s, u"Undo (⌘Z)"_s), A::undo),
        same(A::volumeDown, { u"adjustVolume(-6)"_s }),
        same(A::volumeUp, { u"adjustVolume(6)"_s }),
        same(A::nativeCapsLock, {}),
        same(A::nativeRightOption, {}),
        same(A::nativeRightCommand, {}),
        same(A::nativeFnGlobe, {}),
        same(A::nativeSection, {}),
        same(A::unassigned, {}),
        silent(A::screenshotArea, { capture(ScreenCaptureMode::region) }),
        silent(A::screenshotFull, { capture(ScreenCaptureMode::screen) }),
    };
}

// Guards the table that the next two tests rely on. An action without a row would otherwise go
// untested without any failure.
TEST(ActionDispatch, TableCoversTheWholeCatalogueInOrder)
{
    const auto cases = bareCases();
    const auto all = allCases<KeyAction>();
    // Has to stop the test on a mismatch, because the loop below indexes the table by the length
    // of the catalogue and would read past the end of a shorter table.
    ASSERT_EQ(cases.size(), all.size());
    // Compares raw values rather than enumerators, so a failure prints the names of the actions
    // along with the position where the order breaks.
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(rawValue(cases[i].action), rawValue(all[i])) << i;
}

// Walks the first effect list of each row. It also checks two rules that hold across the table: a
// bare action leaves the usage records alone, and each posted key event carries the program's own
// marker.
TEST(ActionDispatch, EveryBareActionWithAnotherApplicationInFront)
{
    for (const BareCase &c : bareCases()) {
        SCOPED_TRACE(rawValue(c.action).toStdString());
        DispatchWorld w;
        // Taken before the action and compared afterwards, so the check does not depend on the
        // tracker starting out empty.
        const ActionUsageRecords counted = w.usage.usageRecords();
        w.executor.execute(c.action);
        // Some effects come later than the call, such as a key-up or a script after its key. Five
        // simulated seconds let them arrive before the lists are compared.
        w.at(5);
        EXPECT_EQ(w.effects(), c.performed);
        // Bare actions are the road of chain steps: nothing is counted.
        EXPECT_EQ(w.usage.usageRecords(), counted);
        // The marker is what lets the program tell its own key events from the user's. The loop
        // covers what was actually posted, so it passes trivially for actions that post no key.
        for (const SyntheticKeyEvent &e : w.sys.eventPoster.postedKeyEvents())
            EXPECT_EQ(e.userData, std::optional<std::int64_t>(kOwnEventMarker));
    }
}

// Walks the second effect list. The window set below gives targeted keys an application to go to,
// which is why their rows expect an activation of Safari.
TEST(ActionDispatch, EveryBareActionInATestRunWithTheProgramInFront)
{
    for (const BareCase &c : bareCases()) {
        SCOPED_TRACE(rawValue(c.action).toStdString());
        DispatchWorld w;
        w.setTestRun(true);
        w.front(kProgram);
        w.sys.windows.setWindows({ window(200, 1200, 800) });
        w.executor.execute(c.action);
        w.at(5);
        EXPECT_EQ(w.effects(), c.inTestRun);
    }
}

// Counting belongs to the call with a ConfiguredAction and does not depend on the action having
// any effect. The first two actions of the loop do nothing and the third only shows a status, yet
// each adds one use.
TEST(ActionDispatch, ConfiguredActionsCountEveryCallAfterTheirOutput)
{
    DispatchWorld w;
    for (KeyAction a : { KeyAction::unassigned, KeyAction::nativeCapsLock, KeyAction::keyboardShortcut }) {
        SCOPED_TRACE(rawValue(a).toStdString());
        const qint64 was = w.usage.useCount(a);
        w.executor.execute(ConfiguredAction(a));
        // Directly after the call the count is still the old one. It rises only when the scheduler
        // runs its due work, which keeps the counting behind the action's own output.
        EXPECT_EQ(w.usage.useCount(a), was);
        w.sys.scheduler.runDue();
        EXPECT_EQ(w.usage.useCount(a), was + 1);
    }
    // Counted even when the test run makes the action do nothing.
    w.setTestRun(true);
    // In a test run this action produces no effect at all, so the count is the only sign that it
    // was called.
    const qint64 was = w.usage.useCount(KeyAction::textSnippet);
    w.executor.execute(ConfiguredAction(KeyAction::textSnippet));
    w.sys.scheduler.runDue();
    EXPECT_EQ(w.usage.useCount(KeyAction::textSnippet), was + 1);
}

// Uses are collected and written in one later turn, so pressing keys quickly does not cause one
// change signal per press. The second half checks the other side of that delay: uses still waiting
// when the executor is destroyed must be written then.
TEST(ActionDispatch, UsesOfABurstAreCountedInOneChangeAndNoneIsLostWhenTheExecutorGoes)
{
    DispatchWorld w;
    int changes = 0;
    QObject::connect(&w.usage, &ActionUsageTracker::usageRecordsChanged, &w.usage, [&changes] { ++changes; });
    const qint64 calculatorWas = w.usage.useCount(KeyAction::calculator);
    for (int i = 0; i < 3; ++i)
        w.executor.execute(ConfiguredAction(KeyAction::calculator));
    // A second action in the same burst shows that the grouping is across actions: four calls give
    // one signal, with three uses for the calculator and one for Safari.
    w.executor.execute(ConfiguredAction(KeyAction::safari));
    w.sys.scheduler.runDue();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(w.usage.useCount(KeyAction::calculator), calculatorWas + 3);
    EXPECT_EQ(w.usage.useCount(KeyAction::safari), 1);

    // The program quits right after a press: the use is counted as the executor goes, before the turn.
    auto executor = std::make_unique<ActionExecutor>(w.usage, w.statusLine, w.testEnvironment, w.target, w.keys,
        w.sys.pasteboard, w.sys.scheduler, w.sys.workspace, w.scripts, w.screenCapture,
        ActionExecutor::Panels { w.sys.actionsRingPanel, w.sys.clipboardPanel, w.sys.scratchpadPanel },
        w.operations.all());
    // This executor shares the tracker and scheduler of the world but has its own waiting uses.
    // The scheduler is not run before the reset, so the rise from 1 to 2 can only come from the
    // destructor.
    executor->execute(ConfiguredAction(KeyAction::safari));
    executor.reset();
    EXPECT_EQ(w.usage.useCount(KeyAction::safari), 2);
    w.sys.scheduler.runDue(); // the turn asked for finds nothing to do
    EXPECT_EQ(w.usage.useCount(KeyAction::safari), 2);
}

// Shows for each option how it changes the effects, and what happens when it is absent or empty.
// The expectations are for normal use, with nothing held back by a test run.
TEST(ActionDispatch, ConfiguredActionsUseTheirOptions)
{
    // Lets the rows name just the fields they set with designated initializers, which must follow
    // the order in which the fields are declared.
    auto config = [](ConfiguredActionFields f) { return ConfiguredAction(std::move(f)); };
    ActionChainStep step;
    step.type = ActionChainStepType::shortcut;
    step.customShortcut = shortcut(8, cmd);
    struct Case {
        const char *name;
        ConfiguredAction config;
        QStringList effects;
    };
    // Two shortcuts together share their modifiers: command 0x100000 and shift 0x20000 give
    // 0x120000, and both keys are posted with that value. A configured application needs a bundle
    // identifier here: with only a name and path, or with an empty identifier, the launcher is not
    // called and the status says that none is configured. A chain shows its status with the number
    // of steps before the first step runs.
    const Case cases[] = {
        { "capture with its mode",
            config({ .action = KeyAction::screenshotArea, .screenCaptureMode = ScreenCaptureMode::screen }),
            { capture(ScreenCaptureMode::screen) } },
        { "no shortcut", ConfiguredAction(KeyAction::keyboardShortcut), { u"status No shortcut configured"_s } },
        { "only a keyless shortcut",
            config({ .action = KeyAction::keyboardShortcut, .customShortcut = shortcut(0, cmd) }),
            { u"status No shortcut configured"_s } },
        { "one shortcut", config({ .action = KeyAction::keyboardShortcut, .customShortcut = shortcut(3, ctrl) }),
            { u"key 3 0x40000"_s } },
        { "two shortcuts together",
            config(
                { .action = KeyAction::keyboardShortcut, .customShortcuts = { shortcut(8, cmd), shortcut(2, shift) } }),
            { u"key 8 0x120000"_s, u"key 2 0x120000"_s } },
        { "application by bundle identifier",
            config({ .action = KeyAction::openApplication, .customAppBundleId = u"com.example.Editor"_s }),
            { u"launchApp(com.example.Editor, )"_s } },
        { "application by name and path only",
            config({ .action = KeyAction::openApplication,
                .customAppName = u"Editor"_s,
                .customAppPath = u"/Applications/Editor.app"_s }),
            { u"status No application configured"_s } },
        { "application with an empty identifier",
            config({ .action = KeyAction::openApplication, .customAppBundleId = u""_s }),
            { u"status No application configured"_s } },
        { "web page", config({ .action = KeyAction::openWebURL, .customURL = u"https://example.com"_s }),
            { u"openURL(https://example.com)"_s } },
        { "web page without address", ConfiguredAction(KeyAction::openWebURL), { u"openURL(none)"_s } },
        { "own snippet", config({ .action = KeyAction::textSnippet, .textSnippet = u"Hi"_s }),
            { u"pasteboard clear"_s, u"pasteboard write Hi"_s, u"key 9 0x100000"_s } },
        { "empty snippet", config({ .action = KeyAction::textSnippet, .textSnippet = u""_s }),
            { u"pasteboard clear"_s, u"pasteboard write "_s + kSnippet, u"key 9 0x100000"_s } },
        { "quick flip companion",
            config({ .action = KeyAction::quickAppFlip, .quickFlipCompanionBundleId = u"com.apple.Terminal"_s }),
            { u"quickFlip(com.apple.Terminal)"_s } },
        { "chain", config({ .action = KeyAction::actionChain, .chainSteps = { step } }),
            { u"status Action Chain (1 steps)"_s, u"key 8 0x100000"_s } },
        { "empty chain", ConfiguredAction(KeyAction::actionChain), { u"status Action Chain is empty"_s } },
        { "force quit mode", config({ .action = KeyAction::forceQuit, .forceQuitMode = ForceQuitMode::systemDialog }),
            { u"executeForceQuit("_s + rawValue(ForceQuitMode::systemDialog) + u')' } },
        { "any other action as the bare one", ConfiguredAction(KeyAction::copy),
            { u"key 8 0x100000"_s, u"status Copied (⌘C)"_s } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DispatchWorld w;
        w.executor.execute(c.config);
        w.at(5);
        EXPECT_EQ(w.effects(), c.effects);
    }
}

// With the program itself in front, its keys would land in its own window. Each action therefore
// first activates the application behind it and types only after a delay.
TEST(ActionDispatch, ConfiguredShortcutAndSnippetGoToTheTargetWhenTheProgramIsInFront)
{
    DispatchWorld w;
    w.front(kProgram);
    w.sys.windows.setWindows({ window(200, 800, 600) });
    w.executor.execute(ConfiguredAction({ .action = KeyAction::keyboardShortcut, .customShortcut = shortcut(3, cmd) }));
    // Only 10 ms pass, so the shortcut is still waiting for its key-down at 80 ms when the second
    // action starts. The program is put in front again so that the snippet also has to activate
    // the target.
    w.at(0.01);
    w.front(kProgram);
    w.executor.execute(ConfiguredAction({ .action = KeyAction::textSnippet, .textSnippet = u"Hi"_s }));
    w.at(1);
    // The paste waits for the shortcut's key-up: a stroke never comes inside another.
    EXPECT_EQ(w.keyEvents().filter(u"down"_s), (QStringList { u"down 3 0x100000 @80"_s, u"down 9 0x100000 @95"_s }));
    // One activation for each action: the second does not rely on the first one's, since the
    // program came back to the front in between.
    EXPECT_EQ(w.sys.trace.ofKind(u"activate"_s).size(), 2);
}

// When no other application is running, a key has no place to go and is dropped rather than typed
// into the program itself.
TEST(ActionDispatch, WithNobodyElseToTypeIntoTheKeysAreDroppedButAnEmptyListStillShowsItsText)
{
    DispatchWorld w;
    // Replaces the running applications with the program alone, which leaves no target to choose.
    w.sys.workspace.setRunningApplications({ app(kProgram, 100) });
    w.front(kProgram);
    w.executor.execute(KeyAction::copy);
    w.executor.execute(ConfiguredAction({ .action = KeyAction::keyboardShortcut, .customShortcut = shortcut(3, cmd) }));
    w.executor.execute(ConfiguredAction(KeyAction::keyboardShortcut));
    w.at(1);
    // The copy action loses its "Copied" status together with its key, because nothing was copied.
    // The message about the missing shortcut does not depend on a target and is still shown.
    EXPECT_EQ(w.effects(), QStringList { u"status No shortcut configured"_s });
}

// Unlike copy, which still activates its target in a test run, these two must stop before a target
// is looked for. The window is there so that an activation would be possible and would show up.
TEST(ActionDispatch, TestRunSilencesSnippetsAndNotesEvenTheirTarget)
{
    DispatchWorld w;
    w.setTestRun(true);
    w.front(kProgram);
    w.sys.windows.setWindows({ window(200, 800, 600) });
    w.executor.execute(ConfiguredAction({ .action = KeyAction::textSnippet, .textSnippet = u"Hi"_s }));
    w.executor.execute(ConfiguredAction(KeyAction::notes));
    w.at(1);
    EXPECT_TRUE(w.effects().isEmpty());
}

// The location the workspace reports wins over the built-in one under /System/Applications that
// the table expects when the workspace knows none.
TEST(ActionDispatch, NotesOpensTheInstalledApplicationWhereTheSystemKnowsIt)
{
    DispatchWorld w;
    w.sys.workspace.setApplicationURL(kNotesApp, QUrl::fromLocalFile(u"/Applications/Notes.app"_s));
    w.executor.execute(KeyAction::notes);
    EXPECT_EQ(w.effects(), QStringList { u"openURL file:///Applications/Notes.app"_s });
}

// The same key opens and closes a panel. Three presses with time between them give show, hide,
// show, so the executor has to follow the panel's current state at each press.
TEST(ActionDispatch, PanelKeysToggleTheirPanels)
{
    struct Case {
        KeyAction action;
        const char *panel;
    };
    for (const Case &c :
        { Case { KeyAction::showActionsRing, "actionsRing" }, Case { KeyAction::clipboardHistory, "clipboardHistory" },
            Case { KeyAction::floatingScratchpad, "scratchpad" } }) {
        SCOPED_TRACE(c.panel);
        DispatchWorld w;
        w.executor.execute(ConfiguredAction(c.action));
        w.at(1);
        w.executor.execute(ConfiguredAction(c.action));
        w.at(2);
        w.executor.execute(ConfiguredAction(c.action));
        const QString name = QLatin1StringView(c.panel);
        EXPECT_EQ(w.effects(),
            (QStringList {
                u"panel "_s + name + u" show"_s, u"panel "_s + name + u" hide"_s, u"panel "_s + name + u" show"_s }));
    }
}

// Only the arguments after the program's path may mark a test run. An install folder with "test"
// in its name must leave the keys working.
TEST(ActionDispatch, InstallFolderNamedTestDoesNotSilenceTheProgramButATestArgumentDoes)
{
    DispatchWorld w;
    w.sys.processInfo.setArguments({ u"/home/tester/test-builds/Tobrin"_s });
    w.executor.execute(KeyAction::lockScreen);
    // Just the key-down so far, as time has not moved; the key-up follows 15 ms later.
    EXPECT_EQ(w.keyEvents().size(), 1);
    // Changed while the executor is alive, so the arguments have to be looked at again for each
    // action and not once at the start.
    w.sys.processInfo.setArguments({ u"/home/tester/test-builds/Tobrin"_s, u"--run-tests"_s });
    w.executor.execute(KeyAction::lockScreen);
    w.executor.execute(ConfiguredAction({ .action = KeyAction::textSnippet, .textSnippet = u"Hi"_s }));
    w.at(1);
    // The key-up of the first stroke still arrives after the test run has begun, since dropping it
    // would leave the key held down. The second lock screen adds no events.
    EXPECT_EQ(w.keyEvents(), (QStringList { u"down 12 0x140000 @0"_s, u"up 12 0x140000 @15"_s }));
    EXPECT_TRUE(w.sys.trace.ofKind(u"pasteboard"_s).isEmpty());
}

} // namespace

/*
 * Turns a chosen action into work by other services: key strokes, pastes, launches, panels, system
 * keys and scripts. A configured action enters through execute(ConfiguredAction), where perform()
 * applies its settings or falls back to execute(KeyAction), which knows only the bare action and
 * uses defaults. Chain steps come back in through that second overload. Strokes meant for an
 * application wait until the target is prepared, and several system-wide commands first ask the
 * desktop whether it has its own way. Uses are collected in a list and recorded later in one go,
 * after the output.
 */
#include "Tobrin/engine/ActionExecutor.h"

#include "Tobrin/engine/KeySynthesizer.h"
#include "Tobrin/engine/ScreenCapture.h"
#include "Tobrin/engine/ScriptLauncher.h"
#include "Tobrin/engine/StatusLine.h"
#include "Tobrin/engine/TargetApplication.h"
#include "Tobrin/engine/TestEnvironment.h"
#include "Tobrin/engine/VirtualKeyCode.h"
#include "Tobrin/model/ActionUsageTracker.h"
#include "Tobrin/platform/FloatingPanelService.h"
#include "Tobrin/platform/InputEvent.h"
#include "Tobrin/platform/Workspace.h"

#include <QUrl>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

constexpr std::uint64_t kCommand = ModifierFlag::command;
constexpr std::uint64_t kOption = ModifierFlag::option;
constexpr std::uint64_t kControl = ModifierFlag::control;
constexpr std::uint64_t kShift = ModifierFlag::shift;

// The system-defined key of the mute key.
constexpr int kMuteSystemKey = 7;
// One sixteenth, which a float holds exactly: sixteen steps add up to 1.0 without rounding.
constexpr float kBrightnessStep = 0.0625F;
constexpr int kVolumeStep = 6;

constexpr QStringView kNotesBundleId = u"com.apple.Notes";
constexpr QStringView kNotesPath = u"/System/Applications/Notes.app";
constexpr QStringView kMissionControlPath = u"/System/Applications/Mission Control.app";

} // namespace

// The chain runner gets this object's own paste helper, so snippets from chains and from single
// actions share one paste state. Its key actions enter by the overload that does not count, so a
// chain of five steps is one use. The counting callback empties m_uncounted before handing the
// list on, so no use is recorded twice.
ActionExecutor::ActionExecutor(ActionUsageTracker &usage, StatusLine &statusLine,
    const TestEnvironment &testEnvironment, TargetApplication &target, KeySynthesizer &keys, Pasteboard &pasteboard,
    Scheduler &scheduler, Workspace &workspace, ScriptLauncher &scripts, ScreenCapture &screenCapture, Panels panels,
    ActionOperations operations)
    : m_usage(usage)
    , m_statusLine(statusLine)
    , m_testEnvironment(testEnvironment)
    , m_target(target)
    , m_keys(keys)
    , m_workspace(workspace)
    , m_scripts(scripts)
    , m_screenCapture(screenCapture)
    , m_panels(panels)
    , m_operations(operations)
    , m_paste(pasteboard, keys, scheduler, workspace, statusLine)
    , m_chains(
          scheduler, testEnvironment, statusLine, keys, target, m_paste, [this](KeyAction action) { execute(action); },
          [this](const QString &url) { openURL(url); })
    , m_countTurn(scheduler, [this] { m_usage.recordUsage(std::exchange(m_uncounted, {})); })
{
}

// Flushed here because the counting callback uses m_usage and m_uncounted, which must still exist
// when it runs.
ActionExecutor::~ActionExecutor() { m_countTurn.flush(); }

// Gives the bundle identifier and the path to launch, or nothing for an action without a fixed
// application. An action that calls launch() in execute(KeyAction) needs a case here, since the
// result is used there without a check.
std::optional<ActionExecutor::BuiltInApplication> ActionExecutor::builtInApplication(KeyAction action)
{
    switch (action) {
    case KeyAction::calculator:
        return BuiltInApplication { u"com.apple.calculator", u"/System/Applications/Calculator.app" };
    case KeyAction::finder:
        return BuiltInApplication { u"com.apple.finder", u"/System/Library/CoreServices/Finder.app" };
    case KeyAction::safari:
        return BuiltInApplication { u"com.apple.Safari", u"/Applications/Safari.app" };
    case KeyAction::terminal:
        return BuiltInApplication { u"com.apple.Terminal", u"/System/Applications/Utilities/Terminal.app" };
    case KeyAction::systemSettings:
        return BuiltInApplication { u"com.apple.systempreferences", u"/System/Applications/System Settings.app" };
    case KeyAction::smartWorkFocus:
    case KeyAction::notes:
        return BuiltInApplication { kNotesBundleId, kNotesPath };
    default:
        return std::nullopt;
    }
}

void ActionExecutor::execute(const ConfiguredAction &config)
{
    // Taken before the action runs, so the count does not depend on the configuration staying
    // unchanged meanwhile.
    const KeyAction action = config.action;
    perform(config);
    // Every call counts, also one that then does nothing; the counts and the views of them follow the output.
    m_uncounted.push_back(action);
    m_countTurn.request();
}

// Handles the actions whose configuration holds settings. The rest go to the bare overload, which
// never leads back here, so the two cannot loop.
void ActionExecutor::perform(const ConfiguredAction &config)
{
    switch (config.action) {
    // The configured mode decides for all three: screenshotFull takes a region here if the
    // configuration says so. Only the bare overload ties each action to a fixed mode.
    case KeyAction::screenCapture:
    case KeyAction::screenshotArea:
    case KeyAction::screenshotFull:
        m_screenCapture.executeScreenCapture(config.screenCaptureMode, config.screenCaptureDestination);
        return;
    case KeyAction::keyboardShortcut: {
        const QList<CustomShortcut> shortcuts = config.allShortcuts();
        if (shortcuts.isEmpty()) {
            m_statusLine.showFailure(u"No shortcut configured"_s);
            return;
        }
        m_keys.executeMultiKeyShortcuts(shortcuts, config.multiKeyMode);
        return;
    }
    case KeyAction::openApplication:
        // A missing and an empty identifier are treated alike. The path is left empty, since a
        // configured application is known by its identifier alone.
        if (config.customAppBundleId && !config.customAppBundleId->isEmpty())
            m_operations.applications.launchApp(*config.customAppBundleId, QString());
        else
            m_statusLine.showFailure(u"No application configured"_s);
        return;
    case KeyAction::openWebURL:
        openURL(config.customURL.toOptional());
        return;
    case KeyAction::textSnippet:
        // Checked before the target is prepared, so a test run does not bring another application
        // forward either.
        if (m_testEnvironment.isRunningInTestEnvironment())
            return;
        // A missing or empty snippet pastes the default text, unlike an empty text step in a
        // chain, which does nothing. A single space is not empty and is pasted as it is.
        pasteToTarget(config.textSnippet && !config.textSnippet->isEmpty() ? *config.textSnippet
                                                                           : kDefaultSnippetText.toString());
        return;
    case KeyAction::quickAppFlip:
        m_operations.quickFlip.quickFlip(config.quickFlipCompanionBundleId.toOptional());
        return;
    case KeyAction::actionChain:
        m_chains.executeActionChain(config.chainSteps);
        return;
    case KeyAction::forceQuit:
        m_operations.forceQuit.executeForceQuit(config.forceQuitMode);
        return;
    default:
        execute(config.action);
        return;
    }
}

// Performs an action without settings and without counting it, for perform()'s fallback and for
// chain steps. Actions that need settings use a default here or only report themselves.
void ActionExecutor::execute(KeyAction action)
{
    // Looks the application up only when called, so actions without an entry in
    // builtInApplication() can pass through this function.
    auto launch = [this, action] {
        const BuiltInApplication app = *builtInApplication(action);
        m_operations.applications.launchApp(app.bundleId.toString(), app.path.toString());
    };

    switch (action) {
    case KeyAction::screenCapture:
    case KeyAction::screenshotArea:
        m_screenCapture.executeScreenCapture(ScreenCaptureMode::region, ScreenCaptureDestination::clipboard);
        return;
    case KeyAction::screenshotFull:
        m_screenCapture.executeScreenCapture(ScreenCaptureMode::screen, ScreenCaptureDestination::clipboard);
        return;
    case KeyAction::toggleMicMute:
        m_operations.systemKeys.toggleMicrophoneMute();
        return;
    case KeyAction::showActionsRing:
        togglePanel(m_panels.actionsRing);
        return;
    case KeyAction::clipboardHistory:
        togglePanel(m_panels.clipboardHistory);
        return;
    case KeyAction::floatingScratchpad:
        togglePanel(m_panels.scratchpad);
        return;
    case KeyAction::keyboardShortcut:
        status(u"Shortcut triggered"_s);
        return;
    // Only a message: a bare action carries no steps. A chain step that names this action
    // therefore cannot start another chain, and chains cannot nest without end.
    case KeyAction::actionChain:
        status(u"Action Chain triggered"_s);
        return;
    case KeyAction::openApplication:
        m_operations.applications.executeOpenApplication(ConfiguredAction(KeyAction::openApplication));
        return;
    case KeyAction::openWebURL:
        openURL(std::nullopt);
        return;
    case KeyAction::aiAssistant:
        m_operations.applications.triggerAIAssistant();
        return;
    case KeyAction::smartWorkFocus:
        // The mute key goes out first, then the application opens: builtInApplication() maps this
        // action to Notes.
        m_operations.systemKeys.sendSystemKey(kMuteSystemKey);
        launch();
        return;
    case KeyAction::smartMeetingMute:
        m_operations.systemKeys.sendSystemKey(kMuteSystemKey);
        // The chord is sent only when byDesktop() leaves the command to it. The mute key above
        // goes out in either case.
        if (!byDesktop(DesktopCommand::hideOtherWindows))
            m_keys.simulateKeyStroke(VirtualKey::h, kCommand | kOption);
        return;
    case KeyAction::smartCleanDesk:
        if (!byDesktop(DesktopCommand::showDesktop))
            m_keys.simulateKeyStroke(VirtualKey::f11, 0);
        return;
    case KeyAction::textSnippet:
        if (m_testEnvironment.isRunningInTestEnvironment())
            return;
        pasteToTarget(kDefaultSnippetText.toString());
        return;
    case KeyAction::quickAppFlip:
        m_operations.quickFlip.quickFlip(std::nullopt);
        return;
    case KeyAction::snapWindowLeft:
        m_operations.snapping.snapFrontWindow(WindowSnapPosition::left);
        return;
    case KeyAction::snapWindowRight:
        m_operations.snapping.snapFrontWindow(WindowSnapPosition::right);
        return;
    case KeyAction::snapWindowMaximize:
        m_operations.snapping.snapFrontWindow(WindowSnapPosition::maximize);
        return;
    case KeyAction::advancedClick:
        m_operations.systemKeys.simulateSecondaryClick();
        return;
    case KeyAction::appExpose:
        if (!byDesktop(DesktopCommand::applicationWindows))
            m_keys.simulateKeyStroke(VirtualKey::downArrow, kControl);
        return;
    // Editing and browser chords go through sendToTarget(), because they act on whichever
    // application is in front: sent while this program is active, they would reach its own
    // windows.
    case KeyAction::back:
        sendToTarget(VirtualKey::leftBracket, kCommand, u"Back (⌘[)"_s);
        return;
    case KeyAction::brightnessDown:
        m_operations.systemKeys.adjustBrightness(-kBrightnessStep);
        return;
    case KeyAction::brightnessUp:
        m_operations.systemKeys.adjustBrightness(kBrightnessStep);
        return;
    case KeyAction::calculator:
    case KeyAction::finder:
    case KeyAction::safari:
    case KeyAction::systemSettings:
    case KeyAction::terminal:
        launch();
        return;
    // Both send Command-W; the application in front decides whether that closes a tab or the
    // window.
    case KeyAction::closeBrowserTab:
    case KeyAction::closeWindow:
        sendToTarget(VirtualKey::w, kCommand);
        return;
    case KeyAction::copy:
        sendToTarget(VirtualKey::c, kCommand, u"Copied (⌘C)"_s);
        return;
    case KeyAction::cut:
        sendToTarget(VirtualKey::x, kCommand, u"Cut (⌘X)"_s);
        return;
    case KeyAction::delete_:
        sendToTarget(VirtualKey::forwardDelete, 0);
        return;
    case KeyAction::desktopLeft:
        if (!byDesktop(DesktopCommand::desktopLeft))
            m_keys.simulateKeyStroke(VirtualKey::leftArrow, kControl);
        return;
    case KeyAction::desktopRight:
        if (!byDesktop(DesktopCommand::desktopRight))
            m_keys.simulateKeyStroke(VirtualKey::rightArrow, kControl);
        return;
    case KeyAction::dictation:
        // When the desktop has handled or refused the command, neither the stroke nor the script
        // may follow. Otherwise both are sent, the script as an addition and not as a fallback.
        if (byDesktop(DesktopCommand::dictation))
            return;
        m_keys.simulateKeyStroke(VirtualKey::f5, 0);
        m_scripts.runAppleScript(u"tell application \"System Events\" to key code 96"_s);
        return;
    case KeyAction::doNotDisturb:
        if (byDesktop(DesktopCommand::doNotDisturb))
            return;
        m_keys.simulateKeyStroke(VirtualKey::f6, 0);
        m_scripts.runAppleScript(u"tell application \"System Events\" to key code 97"_s);
        return;
    case KeyAction::forceQuit:
        m_operations.forceQuit.forceQuitFrontmostApplication();
        return;
    case KeyAction::lockScreen:
        // Sent without preparing a target, since this chord is for the system and not for an
        // application.
        m_keys.simulateKeyStroke(VirtualKey::q, kControl | kCommand);
        return;
    case KeyAction::minimizeWindow:
        m_operations.windows.executeMinimizeWindow();
        return;
    case KeyAction::missionControl:
        if (byDesktop(DesktopCommand::windowOverview))
            return;
        // Opening the application is no key stroke: it happens in a test run too.
        m_workspace.openURL(QUrl::fromLocalFile(kMissionControlPath.toString()));
        m_keys.simulateKeyStroke(VirtualKey::upArrow, kControl);
        status(u"Mission Control"_s);
        return;
    case KeyAction::mute:
        m_operations.systemKeys.toggleMute();
        return;
    case KeyAction::newBrowserTab:
        sendToTarget(VirtualKey::t, kCommand);
        return;
    case KeyAction::newBrowserWindow:
        sendToTarget(VirtualKey::n, kCommand);
        return;
    case KeyAction::nextTrack:
        m_operations.systemKeys.executeMediaNext();
        return;
    case KeyAction::notes:
        openNotes();
        return;
    case KeyAction::paste:
        sendToTarget(VirtualKey::v, kCommand, u"Pasted (⌘V)"_s);
        return;
    case KeyAction::playPause:
        m_operations.systemKeys.executeMediaPlayPause();
        return;
    case KeyAction::previousTrack:
        m_operations.systemKeys.executeMediaPrevious();
        return;
    case KeyAction::redo:
        sendToTarget(VirtualKey::z, kShift | kCommand, u"Redo (⇧⌘Z)"_s);
        return;
    case KeyAction::refresh:
        sendToTarget(VirtualKey::r, kCommand, u"Refreshed (⌘R)"_s);
        return;
    case KeyAction::restart:
        m_operations.power.executeSystemRestart();
        return;
    case KeyAction::selectAll:
        sendToTarget(VirtualKey::a, kCommand, u"Selected All (⌘A)"_s);
        return;
    case KeyAction::showDesktop:
        if (byDesktop(DesktopCommand::showDesktop))
            return;
        // Asked for together, the two strokes play as one unit: both keys go down at once.
        m_target.prepareTargetAppIfTobrinActive([this] {
            m_keys.simulateKeyStrokes({ { VirtualKey::f11, 0 }, { VirtualKey::f3, kCommand } });
        });
        return;
    case KeyAction::shutDown:
        m_operations.power.executeSystemShutDown();
        return;
    case KeyAction::sleepDevice:
        m_operations.power.executeSystemSleep();
        return;
    case KeyAction::sleepDisplay:
        m_operations.power.executeDisplaySleep();
        return;
    case KeyAction::spotlight:
        // This return also skips the message below, so "Spotlight" is reported only when the chord
        // and the script were sent.
        if (byDesktop(DesktopCommand::search))
            return;
        m_keys.simulateKeyStroke(VirtualKey::space, kCommand);
        m_scripts.runAppleScript(u"tell application \"System Events\" to key code 49 using command down"_s);
        status(u"Spotlight"_s);
        return;
    case KeyAction::toggleFullscreen:
        m_operations.windows.executeToggleFullscreen();
        return;
    case KeyAction::undo:
        sendToTarget(VirtualKey::z, kCommand, u"Undo (⌘Z)"_s);
        return;
    case KeyAction::volumeDown:
        m_operations.systemKeys.adjustVolume(-kVolumeStep);
        return;
    case KeyAction::volumeUp:
        m_operations.systemKeys.adjustVolume(kVolumeStep);
        return;
    // These do nothing here, yet a press of one that arrives as a configured action is still
    // counted. The switch has no default, so a compiler can warn when a new action lacks a case.
    case KeyAction::nativeCapsLock:
    case KeyAction::nativeRightOption:
    case KeyAction::nativeRightCommand:
    case KeyAction::nativeFnGlobe:
    case KeyAction::nativeSection:
    case KeyAction::unassigned:
        return;
    }
}

// Sends one stroke once the target application is ready. The values are captured by copy because
// the callback may run after this call has returned.
void ActionExecutor::sendToTarget(std::uint16_t keyCode, std::uint64_t flags, const QString &text)
{
    m_target.prepareTargetAppIfTobrinActive([this, keyCode, flags, text] {
        m_keys.simulateKeyStroke(keyCode, flags);
        // The message follows the stroke, inside the callback, so it does not appear before the
        // key was asked for. Without a text the stroke stays silent, as for closeWindow.
        if (!text.isEmpty())
            status(text);
    });
}

// Names a command for the message that it is not available, such as "Spotlight is not available on
// this desktop". The last return is reached only by a value outside the enumeration.
QString ActionExecutor::desktopCommandLabel(DesktopCommand command)
{
    switch (command) {
    case DesktopCommand::desktopLeft:
        return u"Desktop left"_s;
    case DesktopCommand::desktopRight:
        return u"Desktop right"_s;
    case DesktopCommand::showDesktop:
        return u"Show desktop"_s;
    case DesktopCommand::hideOtherWindows:
        return u"Hiding windows"_s;
    case DesktopCommand::applicationWindows:
        return u"App Exposé"_s;
    case DesktopCommand::windowOverview:
        return u"Mission Control"_s;
    case DesktopCommand::search:
        return u"Spotlight"_s;
    case DesktopCommand::dictation:
        return u"Dictation"_s;
    case DesktopCommand::doNotDisturb:
        return u"Do Not Disturb"_s;
    }
    return {};
}

// Returns true when the command is settled and the caller must send nothing more, false when the
// caller should send the system's chord. True does not mean that anything happened: it also covers
// a test run and a desktop without the command.
bool ActionExecutor::byDesktop(DesktopCommand command)
{
    switch (m_workspace.desktopCommandSupport(command)) {
    case DesktopCommandSupport::systemChord:
        return false;
    // The result of the request is dropped, so a native command that fails is not followed by the
    // chord.
    case DesktopCommandSupport::native:
        // Like a key stroke, the request is left out of a test run.
        if (!m_testEnvironment.isRunningInTestEnvironment())
            (void)m_workspace.performDesktopCommand(command);
        return true;
    case DesktopCommandSupport::none:
        // The system's chord would do something else here, so nothing is sent.
        status(desktopCommandLabel(command) + u" is not available on this desktop"_s);
        return true;
    }
    return false;
}

void ActionExecutor::status(const QString &text) { m_statusLine.show(text); }

// Does not look at the test environment itself: a caller must have returned before this in a test
// run, as both snippet cases do.
void ActionExecutor::pasteToTarget(const QString &text)
{
    m_target.prepareTargetAppIfTobrinActive([this, text] { m_paste.pasteText(text); });
}

void ActionExecutor::togglePanel(FloatingPanelService &panel)
{
    // Asks the panel itself instead of keeping a flag, so a panel closed by other means opens
    // again on the next press.
    if (panel.isVisible())
        panel.hide();
    else
        panel.show();
}

void ActionExecutor::openNotes()
{
    if (m_testEnvironment.isRunningInTestEnvironment())
        return;
    // An installed copy found by its identifier wins, wherever it lies; the fixed path is tried
    // only when none is found. A failure is reported only if opening the chosen one fails.
    const std::optional<QUrl> installed = m_workspace.applicationURL(kNotesBundleId.toString());
    if (!m_workspace.openURL(installed.value_or(QUrl::fromLocalFile(kNotesPath.toString()))))
        m_statusLine.showFailure(u"No App Configured"_s);
}

// Shared by configured actions, bare actions and chain steps. A missing address is passed on as it
// is, so the application service decides what happens without one.
void ActionExecutor::openURL(const std::optional<QString> &url) { m_operations.applications.openURL(url); }

// Plays the shortcuts directly, past execute(): no use is counted and an empty list gets no
// message here.
void ActionExecutor::executeMultiKeyShortcuts(const QList<CustomShortcut> &shortcuts, MultiKeyPlaybackMode mode)
{
    m_keys.executeMultiKeyShortcuts(shortcuts, mode);
}

} // namespace tobrin

#pragma once

#include "Tobrin/engine/ActionChainRunner.h"
#include "Tobrin/engine/ActionExecuting.h"
#include "Tobrin/engine/TextPaste.h"
#include "Tobrin/engine/WindowSnapPosition.h"
#include "Tobrin/model/ConfiguredAction.h"
#include "Tobrin/model/KeyAction.h"
#include "Tobrin/platform/Workspace.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace tobrin {

class ActionUsageTracker;
class StatusLine;
class FloatingPanelService;
class KeySynthesizer;
class Pasteboard;
class Scheduler;
class ScreenCapture;
class ScriptLauncher;
class TargetApplication;
class TestEnvironment;
class Workspace;

// Performs every action a key can be bound to: decides which operation runs with which arguments and starts it.
// Key strokes, shortcuts, the editing and browser keys, Mission Control, Spotlight, text snippets, chains,
// screen capture and the panels are performed here or by the classes it holds; the other operations are
// supplied through `operations()`. Main thread only; returns as soon as the action has been started.
class ActionExecutor : public ActionExecuting {
public:
    // Text pasted by a text snippet that has none of its own.
    static constexpr QStringView kDefaultSnippetText = u"Sent from my MacBook Air via Tobrin";

    // Operations of other parts of the engine, installed by the composition root. One left unset does nothing.
    struct Operations {
        // System keys: the system-defined key of the type (0 sound up, 1 sound down, 2/3 brightness up/down,
        // 7 mute, 16 play/pause, 19 next, 20 previous), the media keys with their player scripts and texts, the
        // output mute, volume by units, one brightness step by the delta's sign, the microphone, the right click.
        std::function<void(int keyType)> sendSystemKey;
        std::function<void()> executeMediaPlayPause;
        std::function<void()> executeMediaNext;
        std::function<void()> executeMediaPrevious;
        std::function<void()> toggleMute;
        std::function<void(int delta)> adjustVolume;
        std::function<void(float delta)> adjustBrightness;
        std::function<void()> toggleMicrophoneMute;
        std::function<void()> simulateSecondaryClick;

        // Applications and web pages: an application by bundle identifier with a path to fall back on; a web
        // address (none or empty: the default page); the application a configuration names; the AI assistant.
        std::function<void(const QString &bundleId, const QString &path)> launchApp;
        std::function<void(const std::optional<QString> &url)> openURL;
        std::function<void(const ConfiguredAction &config)> executeOpenApplication;
        std::function<void()> triggerAIAssistant;
        // Quick app flip with the companion's bundle identifier, if any.
        std::function<void(const std::optional<QString> &companionBundleId)> quickFlip;

        // Windows.
        std::function<void(WindowSnapPosition position)> snapFrontWindow;
        std::function<void()> executeToggleFullscreen;
        std::function<void()> executeMinimizeWindow;

        // Power and session.
        std::function<void()> executeSystemSleep;
        std::function<void()> executeDisplaySleep;
        std::function<void()> executeSystemShutDown;
        std::function<void()> executeSystemRestart;

        // Force quit: the action's own choice, and the configured mode.
        std::function<void()> forceQuitFrontmostApplication;
        std::function<void(ForceQuitMode mode)> executeForceQuit;
    };

    // The three floating panels the executor toggles.
    struct Panels {
        FloatingPanelService &actionsRing;
        FloatingPanelService &clipboardHistory;
        FloatingPanelService &scratchpad;
    };

    ActionExecutor(ActionUsageTracker &usage, StatusLine &statusLine, const TestEnvironment &testEnvironment,
        TargetApplication &target, KeySynthesizer &keys, Pasteboard &pasteboard, Scheduler &scheduler,
        Workspace &workspace, ScriptLauncher &scripts, ScreenCapture &screenCapture, Panels panels);

    static ActionExecutor &shared();
    static void setShared(ActionExecutor *executor);

    // Counts the use, then performs the action with the configuration's options.
    void execute(const ConfiguredAction &config) override;
    // Performs the action with built-in defaults; counts nothing (the road of chain steps).
    void execute(KeyAction action);

    Operations &operations() { return m_operations; }
    TextPaste &textPaste() { return m_paste; }
    ActionChainRunner &chainRunner() { return m_chains; }

    // The application and path each built-in application action opens.
    struct BuiltInApplication {
        QStringView bundleId;
        QStringView path;
    };
    static std::optional<BuiltInApplication> builtInApplication(KeyAction action);

    // The name a desktop command goes by in the status text that says the desktop lacks it.
    static QString desktopCommandLabel(DesktopCommand command);

private:
    // One key stroke to the target application, then its status text when it has one.
    void sendToTarget(std::uint16_t keyCode, std::uint64_t flags, const QString &status = {});
    void status(const QString &text);
    // Performs the command the desktop's own way when it has one, or says that it has none; false when the desktop
    // takes the system's chord, which the caller then sends.
    bool byDesktop(DesktopCommand command);
    void pasteToTarget(const QString &text);
    void togglePanel(FloatingPanelService &panel);
    void openNotes();
    void openURL(const std::optional<QString> &url);

    template <typename Operation, typename... Arguments>
    static void call(const Operation &operation, Arguments &&...arguments)
    {
        if (operation)
            operation(std::forward<Arguments>(arguments)...);
    }

    ActionUsageTracker &m_usage;
    StatusLine &m_statusLine;
    const TestEnvironment &m_testEnvironment;
    TargetApplication &m_target;
    KeySynthesizer &m_keys;
    Workspace &m_workspace;
    ScriptLauncher &m_scripts;
    ScreenCapture &m_screenCapture;
    Panels m_panels;
    Operations m_operations;
    TextPaste m_paste;
    ActionChainRunner m_chains;
};

} // namespace tobrin

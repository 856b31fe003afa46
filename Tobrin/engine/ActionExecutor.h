#pragma once

#include "Tobrin/engine/ActionChainRunner.h"
#include "Tobrin/engine/ActionExecuting.h"
#include "Tobrin/engine/ActionOperations.h"
#include "Tobrin/engine/ShortcutPlaying.h"
#include "Tobrin/engine/TextPaste.h"
#include "Tobrin/engine/WindowSnapPosition.h"
#include "Tobrin/model/ConfiguredAction.h"
#include "Tobrin/model/KeyAction.h"
#include "Tobrin/platform/CoalescedTurn.h"
#include "Tobrin/platform/Workspace.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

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
// handed to the constructor. Main thread only; returns as soon as the action has been started.
class ActionExecutor : public ActionExecuting, public ShortcutPlaying {
public:
    // Text pasted by a text snippet that has none of its own.
    static constexpr QStringView kDefaultSnippetText = u"Sent from my MacBook Air via Tobrin";

    // The three floating panels the executor toggles.
    struct Panels {
        FloatingPanelService &actionsRing;
        FloatingPanelService &clipboardHistory;
        FloatingPanelService &scratchpad;
    };

    ActionExecutor(ActionUsageTracker &usage, StatusLine &statusLine, const TestEnvironment &testEnvironment,
        TargetApplication &target, KeySynthesizer &keys, Pasteboard &pasteboard, Scheduler &scheduler,
        Workspace &workspace, ScriptLauncher &scripts, ScreenCapture &screenCapture, Panels panels,
        ActionOperations operations);
    // Counts the uses still waiting for their turn.
    ~ActionExecutor() override;

    // Performs the action with the configuration's options, then counts the use: on the loop's next turn, once for
    // all the uses of a burst.
    void execute(const ConfiguredAction &config) override;
    // Performs the action with built-in defaults; counts nothing (the road of chain steps).
    void execute(KeyAction action);
    // Through the key synthesis's multi-key path; counts nothing.
    void executeMultiKeyShortcuts(const QList<CustomShortcut> &shortcuts, MultiKeyPlaybackMode mode) override;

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
    void perform(const ConfiguredAction &config);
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

    ActionUsageTracker &m_usage;
    StatusLine &m_statusLine;
    const TestEnvironment &m_testEnvironment;
    TargetApplication &m_target;
    KeySynthesizer &m_keys;
    Workspace &m_workspace;
    ScriptLauncher &m_scripts;
    ScreenCapture &m_screenCapture;
    Panels m_panels;
    ActionOperations m_operations;
    TextPaste m_paste;
    ActionChainRunner m_chains;
    std::vector<KeyAction> m_uncounted;
    CoalescedTurn m_countTurn;
};

} // namespace tobrin

#pragma once

#include "Tobrin/engine/ActionExecutor.h"
#include "Tobrin/engine/AppLauncher.h"
#include "Tobrin/engine/AppQuickFlipManager.h"
#include "Tobrin/engine/ForceQuit.h"
#include "Tobrin/engine/KeySynthesizer.h"
#include "Tobrin/engine/PowerCommands.h"
#include "Tobrin/engine/ScreenCapture.h"
#include "Tobrin/engine/ScriptLauncher.h"
#include "Tobrin/engine/SystemKeys.h"
#include "Tobrin/engine/TargetApplication.h"
#include "Tobrin/engine/TestEnvironment.h"
#include "Tobrin/engine/WindowCommands.h"
#include "Tobrin/engine/WindowSnapper.h"
#include "Tobrin/platform/desktop/UnavailablePanel.h"

#include <memory>

namespace tobrin {
class BackgroundModeManager;
class DisplayBrightness;
class Pointer;
class ProcessControl;
class Screens;
class SessionControl;
class UserFolders;
} // namespace tobrin

namespace tobrin::desktop {

class DesktopApplicationShell;

// The system services the executor and its operations run on.
struct EngineServices {
    Scheduler &scheduler;
    const Clock &clock;
    ConsoleSink &console;
    Workspace &workspace;
    const WindowList &windows;
    EventPoster &poster;
    Pasteboard &pasteboard;
    Accessibility &accessibility;
    ScriptRunner &scripts;
    ProcessRunner &processes;
    const ProcessInfo &processInfo;
    UserFolders &folders;
    const Screens &screens;
    const Pointer &pointer;
    const DisplayBrightness &brightness;
    SessionControl &session;
    ProcessControl &processControl;
};

// The action executor with every operation installed, as the desktop program runs it.
class DesktopEngine {
public:
    DesktopEngine(const EngineServices &services, ActionUsageTracker &usage, StatusLine &statusLine,
        EventTapManager &eventTap, DesktopApplicationShell &shell, const BackgroundModeManager &backgroundMode);
    ~DesktopEngine();

    DesktopEngine(const DesktopEngine &) = delete;
    DesktopEngine &operator=(const DesktopEngine &) = delete;

    ActionExecutor &executor() { return m_executor; }

private:
    AppQuickFlipManager &quickFlipManager();

    const EngineServices m_services;
    StatusLine &m_statusLine;
    EventTapManager &m_eventTap;
    TestEnvironment m_testEnvironment;
    ScriptLauncher m_scriptLauncher;
    ScreenCapture m_screenCapture;
    TargetApplication m_target;
    KeySynthesizer m_keys;
    UnavailablePanel m_actionsRing;
    UnavailablePanel m_clipboardHistory;
    UnavailablePanel m_scratchpad;
    ActionExecutor m_executor;
    SystemKeys m_systemKeys;
    AppLauncher m_appLauncher;
    WindowSnapper m_snapper;
    WindowCommands m_windowCommands;
    PowerCommands m_power;
    ForceQuit m_forceQuit;
    // Made at the first quick flip: tracking of activations starts then.
    std::unique_ptr<AppQuickFlipManager> m_quickFlip;
};

} // namespace tobrin::desktop

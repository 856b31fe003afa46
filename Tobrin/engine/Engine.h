#pragma once

#include "Tobrin/engine/ActionExecutor.h"
#include "Tobrin/engine/AppLauncher.h"
#include "Tobrin/engine/AppQuickFlipManager.h"
#include "Tobrin/engine/EventTapManager.h"
#include "Tobrin/engine/ForceQuit.h"
#include "Tobrin/engine/KeyGrabPlanner.h"
#include "Tobrin/engine/KeySynthesizer.h"
#include "Tobrin/engine/PowerCommands.h"
#include "Tobrin/engine/ScreenCapture.h"
#include "Tobrin/engine/ScriptLauncher.h"
#include "Tobrin/engine/StatusLine.h"
#include "Tobrin/engine/SystemKeys.h"
#include "Tobrin/engine/TargetApplication.h"
#include "Tobrin/engine/TestEnvironment.h"
#include "Tobrin/engine/WindowCommands.h"
#include "Tobrin/engine/WindowSnapper.h"

namespace tobrin {

class ActionUsageTracker;
class ConsoleSink;
class DisplayBrightness;
class EventPoster;
class InputSources;
class KeyProfile;
class Pointer;
class ProcessControl;
class ProcessInfo;
class ProcessRunner;
class RuntimeLog;
class Screens;
class ScriptRunner;
class SessionControl;
class StatusLine;
class StudioWindowService;
class TactileService;
class UserFolders;
class WindowList;

// The system services the engine runs on; the program, the scenario runner and the tests each pick theirs.
struct EngineServices {
    const Clock &clock;
    Scheduler &scheduler;
    Workspace &workspace;
    const WindowList &windows;
    InputSources &inputSources;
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
    ApplicationShell &applicationShell;
    TactileService &tactile;
};

// What the engine takes from the model and the application layer around it.
struct EngineSurroundings {
    ActionUsageTracker &usage;
    KeyProfile &keyProfile;
    StatusLine &statusLine;
    RuntimeLog &log;
    StudioWindowService &studioWindow;
    ActionExecutor::Panels panels;
    OwnWindows &ownWindows;
};

// The engine, composed once: the event taps that take the keys, the keys they grab, and the executor with every
// operation it hands on. The program and the scenario runner build it the same way and differ only in the
// services they pass. Main thread only.
class Engine {
public:
    Engine(const EngineServices &services, EngineSurroundings surroundings);
    ~Engine();
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    TestEnvironment testEnvironment;
    ScriptLauncher scriptLauncher;
    ScreenCapture screenCapture;
    TargetApplication target;
    KeySynthesizer keys;
    EventTapManager eventTap;
    KeyGrabPlanner keyGrabs;
    SystemKeys systemKeys;
    AppLauncher appLauncher;
    QuickFlipOnDemand quickFlip;
    WindowSnapper snapper;
    WindowCommands windowCommands;
    PowerCommands power;
    ForceQuit forceQuit;
    ActionExecutor executor;

private:
    // Failures shown on the status line go to the runtime log too.
    QMetaObject::Connection m_failureLog;
};

} // namespace tobrin

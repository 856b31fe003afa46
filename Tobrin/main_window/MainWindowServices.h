#pragma once

namespace tobrin {

class AccessibilityHelper;
class ApplicationFolders;
class ActionExecuting;
class ActionUsageTracker;
class BackgroundModeManager;
class BatteryHelper;
class FnKeyModeHelper;
class InterceptionState;
class KeyGrabPlanner;
class KeyProfile;
class NativeKeyReader;
class Scheduler;
class ShortcutPlaying;
class StatusLine;
class Workspace;

// The long-lived objects the studio window's content reads and writes; it holds them and never owns them.
struct MainWindowServices {
    KeyProfile &profile;
    const InterceptionState &interception;
    StatusLine &statusLine;
    FnKeyModeHelper &fnHelper;
    BatteryHelper &batteryHelper;
    BackgroundModeManager &bgManager;
    AccessibilityHelper &accessibility;
    Workspace &workspace;
    // What the action picker beside the keyboard works with.
    ActionUsageTracker &usage;
    ActionExecuting &executor;
    ShortcutPlaying &shortcutPlayer;
    Scheduler &scheduler;
    // Where the picker's open-application card finds the installed applications.
    const ApplicationFolders &applicationFolders;
    // How the shortcut recorder reads captured keys; none: from Qt's key codes.
    const NativeKeyReader *keyReader = nullptr;
    // The key grabs the shortcut recorder holds aside while it records; none: nothing is grabbed.
    KeyGrabPlanner *keyGrabs = nullptr;
};

} // namespace tobrin

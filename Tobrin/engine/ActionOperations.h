#pragma once

#include "Tobrin/engine/WindowSnapPosition.h"
#include "Tobrin/model/ConfiguredAction.h"

#include <QString>

#include <optional>

namespace tobrin {

// The operations the action executor hands to other parts of the engine, grouped by the part that performs them.
// The executor is built with one of each, so no action can find its operation missing.

// System keys: the system-defined key of the type (0 sound up, 1 sound down, 2/3 brightness up/down, 7 mute,
// 16 play/pause, 19 next, 20 previous), the media keys with their player scripts and texts, the output mute,
// volume by units, one brightness step by the delta's sign, the microphone, the right click.
class SystemKeyOperations {
public:
    virtual ~SystemKeyOperations() = default;
    virtual void sendSystemKey(int keyType) = 0;
    virtual void executeMediaPlayPause() = 0;
    virtual void executeMediaNext() = 0;
    virtual void executeMediaPrevious() = 0;
    virtual void toggleMute() = 0;
    virtual void adjustVolume(int delta) = 0;
    virtual void adjustBrightness(float delta) = 0;
    virtual void toggleMicrophoneMute() = 0;
    virtual void simulateSecondaryClick() = 0;
};

// Applications and web pages: an application by bundle identifier with a path to fall back on; a web address
// (none or empty: the default page); the application a configuration names; the AI assistant.
class ApplicationOperations {
public:
    virtual ~ApplicationOperations() = default;
    virtual void launchApp(const QString &bundleId, const QString &path) = 0;
    virtual void openURL(const std::optional<QString> &address) = 0;
    virtual void executeOpenApplication(const ConfiguredAction &config) = 0;
    virtual void triggerAIAssistant() = 0;
};

// Quick app flip, with the companion's bundle identifier if any.
class QuickFlipOperation {
public:
    virtual ~QuickFlipOperation() = default;
    virtual void quickFlip(const std::optional<QString> &companionBundleId) = 0;
};

// Moving the frontmost window to a half or the whole of its screen.
class WindowSnapOperation {
public:
    virtual ~WindowSnapOperation() = default;
    virtual void snapFrontWindow(WindowSnapPosition position) = 0;
};

// Full screen and minimise of the frontmost window.
class WindowOperations {
public:
    virtual ~WindowOperations() = default;
    virtual void executeToggleFullscreen() = 0;
    virtual void executeMinimizeWindow() = 0;
};

// Power and session.
class PowerOperations {
public:
    virtual ~PowerOperations() = default;
    virtual void executeSystemSleep() = 0;
    virtual void executeDisplaySleep() = 0;
    virtual void executeSystemShutDown() = 0;
    virtual void executeSystemRestart() = 0;
};

// Force quit: the action's own choice, and the configured mode.
class ForceQuitOperations {
public:
    virtual ~ForceQuitOperations() = default;
    virtual void forceQuitFrontmostApplication() = 0;
    virtual void executeForceQuit(ForceQuitMode mode) = 0;
};

// One of each, as the executor takes them.
struct ActionOperations {
    SystemKeyOperations &systemKeys;
    ApplicationOperations &applications;
    QuickFlipOperation &quickFlip;
    WindowSnapOperation &snapping;
    WindowOperations &windows;
    PowerOperations &power;
    ForceQuitOperations &forceQuit;
};

} // namespace tobrin

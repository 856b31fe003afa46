#pragma once

#include "Tobrin/engine/ActionExecuting.h"
#include "Tobrin/engine/EventTapManager.h"
#include "Tobrin/engine/RuntimeLog.h"
#include "Tobrin/engine/StatusLine.h"
#include "Tobrin/model/ActionUsageTracker.h"
#include "Tobrin/model/ConfiguredAction.h"
#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/platform/InputEvent.h"
#include "Tobrin/platform/OwnEventMarker.h"
#include "Tobrin/platform/sim/SimSystem.h"

#include <QStringList>

namespace keypath {

using namespace tobrin;

// Keeps every configuration handed over, with the virtual time of the hand-over.
struct RecordingExecutor : ActionExecuting {
    struct Run {
        ConfiguredAction config;
        double at;
    };
    explicit RecordingExecutor(const sim::SimClock &simClock)
        : clock(simClock)
    {
    }
    void execute(const ConfiguredAction &config) override { runs.append({ config, clock.virtualTime() }); }

    const sim::SimClock &clock;
    QList<Run> runs;
};

// Each bound key gets its own action, so a run names the key it came from.
inline KeyAction actionFor(FKey key)
{
    switch (key) {
    case FKey::f5:
        return KeyAction::calculator;
    case FKey::f6:
        return KeyAction::safari;
    case FKey::f12:
        return KeyAction::notes;
    case FKey::capsLock:
        return KeyAction::finder;
    case FKey::rightCommand:
        return KeyAction::terminal;
    case FKey::rightOption:
        return KeyAction::systemSettings;
    default:
        return KeyAction::lockScreen;
    }
}

// The key path on a simulated machine: profile store, manager with all five roads made, and a recording executor.
struct KeyPathWorld {
    KeyPathWorld()
    {
        manager.setExecutor(&executor);
        log.setObserver([this](const QString &message) { logLines.append(message); });
        for (int i = 0; i < kInputRoadCount; ++i)
            manager.createRoad(static_cast<InputRoad>(i));
    }

    void bind(FKey key) { bind(key, actionFor(key)); }
    void bind(FKey key, KeyAction action) { profile.setConfig(ConfiguredAction(action), key); }
    void unbind(FKey key) { profile.resetToDefault(key); }
    void setStudioShown(bool shown)
    {
        sys.applicationShell.setActive(shown);
        sys.studioWindow.setStudioWindowVisible(shown);
    }
    std::optional<InputVerdict> send(InputRoad road, const InputEvent &event)
    {
        return sys.inputSources.inject(road, event);
    }
    void at(double t) { sys.scheduler.advanceTo(t); }

    // The lights of the studio keyboard asked for since the trace began: "light F5", "light F5 silent", "unlight F5".
    QStringList lights() const
    {
        QStringList out;
        for (const auto &e : sys.trace.ofKind(QStringLiteral("tactile"))) {
            const QString key = e.fields.value(QStringLiteral("keyId")).toString();
            if (e.fields.value(QStringLiteral("action")).toString() == QStringLiteral("release"))
                out.append(QStringLiteral("unlight ") + key);
            else
                out.append(QStringLiteral("light ") + key
                    + (e.fields.value(QStringLiteral("playSound")).toBool() ? QString() : QStringLiteral(" silent")));
        }
        return out;
    }

    sim::SimSystem sys;
    ActionUsageTracker usage { sys.settings, sys.dataFolder, sys.console, sys.clock };
    KeyProfile profile { sys.settings, sys.dataFolder, sys.console, sys.workspace, usage };
    StatusLine statusLine { sys.scheduler };
    // Before the log, which may still make lines as it goes.
    QStringList logLines;
    RuntimeLog log { sys.clock, sys.scheduler, sys.dataFolder };
    EventTapManager manager { profile, sys.clock, sys.scheduler, statusLine, log, sys.inputSources, sys.accessibility,
        sys.applicationShell, sys.studioWindow, sys.tactile };
    RecordingExecutor executor { sys.clock };
};

// Events as the roads deliver them.
namespace ev {

inline InputEvent keyDown(std::uint16_t code, std::uint64_t flags = 0)
{
    InputEvent e;
    e.type = InputEventType::keyDown;
    e.keyCode = code;
    e.flags = flags;
    return e;
}
inline InputEvent keyRepeat(std::uint16_t code)
{
    InputEvent e = keyDown(code);
    e.autorepeat = 1;
    return e;
}
inline InputEvent keyUp(std::uint16_t code, std::uint64_t flags = 0)
{
    InputEvent e = keyDown(code, flags);
    e.type = InputEventType::keyUp;
    return e;
}
inline InputEvent flagsChanged(std::uint16_t code, std::uint64_t flags)
{
    InputEvent e = keyDown(code, flags);
    e.type = InputEventType::flagsChanged;
    return e;
}
inline InputEvent media(int keyType, bool down, bool repeat = false, std::int32_t subtype = kMediaKeySubtype)
{
    InputEvent e;
    e.type = InputEventType::systemDefined;
    e.subtype = subtype;
    e.data1 = InputEvent::mediaData1(keyType, down, repeat);
    return e;
}
inline InputEvent hid(std::uint32_t page, std::uint32_t usage, std::int64_t value)
{
    InputEvent e;
    e.usagePage = page;
    e.usage = usage;
    e.value = value;
    return e;
}
inline InputEvent marked(InputEvent e)
{
    e.userData = kOwnEventMarker;
    return e;
}
inline InputEvent ofType(std::uint32_t type)
{
    InputEvent e;
    e.type = static_cast<InputEventType>(type);
    return e;
}

} // namespace ev

// Key codes and media key types used by the tests.
namespace code {
constexpr std::uint16_t a = 0;
constexpr std::uint16_t k = 40;
constexpr std::uint16_t comma = 43;
constexpr std::uint16_t leftShift = 56;
constexpr std::uint16_t leftCommand = 55;
constexpr std::uint16_t f5 = 96;
constexpr std::uint16_t f6 = 97;
constexpr std::uint16_t f12 = 111;
constexpr std::uint16_t capsLock = 57;
constexpr std::uint16_t rightOption = 61;
constexpr std::uint16_t rightCommand = 54;
constexpr int soundUp = 0; // media key type of volume up, F12's
constexpr int unmappedMedia = 5;
} // namespace code

constexpr std::uint64_t cmd = ModifierFlag::command;
constexpr std::uint64_t opt = ModifierFlag::option;

} // namespace keypath

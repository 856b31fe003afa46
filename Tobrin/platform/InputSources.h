#pragma once

#include "Tobrin/platform/InputEvent.h"

#include <QList>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <optional>

namespace tobrin {

// The five roads on which keyboard input reaches the program.
enum class InputRoad : std::uint8_t {
    sessionTap, // sees events where they enter the login session; can swallow
    hidTap, // sees hardware events where they enter the window server; can swallow
    hidMonitor, // raw HID values of keyboards, consumer controls and the vendor keyboard page; observes only
    globalMonitor, // events sent to other applications while the program is in the background; observes only
    localMonitor, // events sent to the program's own windows while it is active; can discard
};

constexpr int kInputRoadCount = 5;

// What a road's handler decided for one event.
enum class InputVerdict : std::uint8_t { pass, swallow };

// True for the roads whose handler decides whether the event goes on.
constexpr bool roadDecides(InputRoad road) { return road != InputRoad::hidMonitor && road != InputRoad::globalMonitor; }

inline constexpr QStringView inputRoadNames[kInputRoadCount]
    = { u"sessionTap", u"hidTap", u"hidMonitor", u"globalMonitor", u"localMonitor" };

constexpr QStringView rawValue(InputRoad road) { return inputRoadNames[static_cast<int>(road)]; }

inline std::optional<InputRoad> inputRoadFromName(QStringView name)
{
    for (int i = 0; i < kInputRoadCount; ++i) {
        if (inputRoadNames[i] == name)
            return static_cast<InputRoad>(i);
    }
    return std::nullopt;
}

// One key the session tap is to take: a virtual key code or a media key type, with the modifiers that must be
// held; with none required, the key is taken under every combination, with some, under exactly those (Caps Lock
// and Num Lock, which may be on or off, aside).
struct KeyGrab {
    std::uint16_t keyCode = 0;
    std::optional<int> mediaKeyType {};
    std::uint64_t requiredFlags = 0;

    friend bool operator==(const KeyGrab &, const KeyGrab &) = default;
};

// The system's sources of keyboard input. Each road is made on its own and may fail on its own; a made road
// delivers its events on the main thread to its handler, whose verdict counts only on roads that decide.
// Delivery is on the main thread only, one event at a time: a handler decides on the event before it returns its
// verdict; what it runs because of the event (an action) it hands to runAfterVerdict().
class InputSources {
public:
    using Handler = std::function<InputVerdict(const InputEvent &)>;

    virtual ~InputSources() = default;

    // Makes the road, enabled, with its handler; false when the system refuses (then nothing is kept). A road
    // that exists already keeps running and gets the new handler. For the HID monitor, false means the devices
    // could not be opened: the monitor is kept all the same and may report later.
    virtual bool create(InputRoad road, Handler handler) = 0;

    // Turns a made road on again after the system or disable() turned it off; nothing for an absent road.
    virtual void enable(InputRoad road) = 0;

    // Stops a made road from delivering until enabled again; nothing for an absent road.
    virtual void disable(InputRoad road) = 0;

    // Removes the road; its handler is never called again. Nothing for an absent road.
    virtual void remove(InputRoad road) = 0;

    // Whether the road was made and not removed.
    virtual bool exists(InputRoad road) const = 0;

    // Whether the road exists and delivers events now.
    virtual bool isEnabled(InputRoad road) const = 0;

    // The keys the session tap takes from now on, replacing the earlier list. A system whose tap sees every key
    // anyway may ignore it; one that must grab keys one by one grabs exactly these while the session tap is on.
    virtual void setKeyGrabs(QList<KeyGrab> grabs) = 0;

    // Whether the session tap also reports the keys it does not take, for the studio keyboard to mirror them; their
    // verdict is not used. A system whose tap sees every key anyway may ignore it; one that must listen to every key
    // for it listens only while this is on.
    virtual void setWatchesEveryKey(bool watch) { (void)watch; }

    // Runs the work once the event being delivered has gone on or been kept, before the next event is delivered;
    // outside a delivery, at once. A system that keeps the keyboard to the program until a verdict is given (a
    // grab) lets it go first, so that the action's keys reach the focused window and no action, disk write or round
    // trip to the system ever holds up the next key.
    virtual void runAfterVerdict(std::function<void()> work) { work(); }
};

} // namespace tobrin

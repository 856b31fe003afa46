#pragma once

#include "Tobrin/model/ConfiguredAction.h"
#include "Tobrin/model/CustomShortcut.h"

#include <QList>

#include <cstdint>
#include <deque>
#include <functional>

namespace tobrin {

class EventPoster;
class Scheduler;
class TargetApplication;
class TestEnvironment;

// Types for the user: single key strokes, recorded shortcuts and recorded lists of shortcuts played together or
// one after another. Every keyboard event it posts carries the own-event marker, so the program's own taps let
// it through, unless a stroke is asked for without it. A stroke, or keys played together, is one unit from its first
// key-down to its last key-up: a unit asked for meanwhile waits for it, so that no shortcut ever arrives with another's
// keys inside it. Main thread only; the waits are scheduled, never slept.
class KeySynthesizer {
public:
    // Between a stroke's key-down and its key-up.
    static constexpr double kKeyUpDelay = 0.015;
    // Between the key-downs and the key-ups of keys played together.
    static constexpr double kSimultaneousKeyUpDelay = 0.025;
    // Between the strokes of keys played one after another.
    static constexpr double kSequenceStepInterval = 0.045;

    KeySynthesizer(
        EventPoster &poster, Scheduler &scheduler, const TestEnvironment &testEnvironment, TargetApplication &target);

    // One key with exactly these flags.
    struct Stroke {
        std::uint16_t virtualKey = 0;
        std::uint64_t flags = 0;
    };
    // Whether a stroke's events carry the own-event marker.
    enum class Marker : std::uint8_t { own, none };

    // One key stroke with exactly these flags: the key-down now (or when the unit before it is done), the key-up
    // 15 ms later. Nothing in a test run or when the events cannot be made. Unmarked, it reaches the program's own
    // windows as a key typed there would.
    void simulateKeyStroke(std::uint16_t virtualKey, std::uint64_t flags, Marker marker = Marker::own);
    // Strokes one request asks for together, as one unit: their key-downs in order, their key-ups 15 ms later in
    // the same order. Nothing in a test run or when the events cannot be made.
    void simulateKeyStrokes(QList<Stroke> strokes);

    // The shortcut as one key stroke, to whatever has the keyboard focus now; also a shortcut without a key.
    void executeCustomShortcutDirect(const CustomShortcut &shortcut);
    // The same, first turned away from the program when it is in front.
    void executeCustomShortcut(const CustomShortcut &shortcut);
    // The playable shortcuts of the list, turned away from the program: one alone as a single stroke, several
    // together or one after another as the mode says.
    void executeMultiKeyShortcuts(const QList<CustomShortcut> &shortcuts, MultiKeyPlaybackMode mode);
    // All key-downs now in order, each with the union of every shortcut's modifiers, and the key-ups 25 ms later
    // in reverse order. Played in a test run too.
    void executeSimultaneousKeys(const QList<CustomShortcut> &shortcuts);
    // One full stroke every 45 ms, the first on a later turn; each makes its own test check when it runs.
    void executeSequentialKeys(const QList<CustomShortcut> &shortcuts);

    // The event flags of the shortcut's modifiers.
    static std::uint64_t flags(const CustomShortcut &shortcut);

private:
    enum class KeyUpOrder : std::uint8_t { asPressed, reversed };

    void post(std::uint16_t keyCode, bool down, std::uint64_t flags, Marker marker = Marker::own);
    // The strokes as one unit, as simulateKeyStrokes() says.
    void playStrokes(QList<Stroke> strokes, Marker marker);
    // Plays the strokes as one unit: their key-downs in order, their key-ups `keyUpDelay` later in `upOrder`.
    void pressTogether(QList<Stroke> strokes, double keyUpDelay, KeyUpOrder upOrder, Marker marker = Marker::own);
    // Plays the unit now when none is playing, else once those before it are done. A unit calls next() with its
    // last key-up.
    void play(std::function<void()> unit);
    void next();

    EventPoster &m_poster;
    Scheduler &m_scheduler;
    const TestEnvironment &m_testEnvironment;
    TargetApplication &m_target;
    bool m_playing = false;
    std::deque<std::function<void()>> m_waiting;
};

} // namespace tobrin

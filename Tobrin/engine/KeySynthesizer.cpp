/*
 * Turns shortcuts into key-down and key-up events and plays them in units that never overlap. A
 * unit posts its key-downs, waits on the scheduler, posts its key-ups and then starts the next
 * waiting unit. Shortcuts of the configured actions first go through the target application's
 * preparation; the direct calls skip it.
 */
#include "Tobrin/engine/KeySynthesizer.h"

#include "Tobrin/engine/TargetApplication.h"
#include "Tobrin/engine/TestEnvironment.h"
#include "Tobrin/platform/EventPoster.h"
#include "Tobrin/platform/InputEvent.h"
#include "Tobrin/platform/OwnEventMarker.h"
#include "Tobrin/platform/Scheduler.h"

namespace tobrin {

KeySynthesizer::KeySynthesizer(
    EventPoster &poster, Scheduler &scheduler, const TestEnvironment &testEnvironment, TargetApplication &target)
    : m_poster(poster)
    , m_scheduler(scheduler)
    , m_testEnvironment(testEnvironment)
    , m_target(target)
{
}

// Command and shift set together give command | shift; a shortcut without modifiers gives 0.
std::uint64_t KeySynthesizer::flags(const CustomShortcut &shortcut)
{
    std::uint64_t result = 0;
    if (shortcut.command)
        result |= ModifierFlag::command;
    if (shortcut.option)
        result |= ModifierFlag::option;
    if (shortcut.control)
        result |= ModifierFlag::control;
    if (shortcut.shift)
        result |= ModifierFlag::shift;
    return result;
}

// Only Marker::own puts a value in the event's user data; other events are posted without any.
void KeySynthesizer::post(std::uint16_t keyCode, bool down, std::uint64_t flags, Marker marker)
{
    m_poster.postKeyboardEvent({ .keyCode = keyCode,
        .down = down,
        .flags = flags,
        .userData = marker == Marker::own ? std::optional<std::int64_t>(kOwnEventMarker) : std::nullopt });
}

void KeySynthesizer::simulateKeyStroke(std::uint16_t virtualKey, std::uint64_t flags, Marker marker)
{
    playStrokes({ Stroke { virtualKey, flags } }, marker);
}

void KeySynthesizer::simulateKeyStrokes(QList<Stroke> strokes) { playStrokes(std::move(strokes), Marker::own); }

void KeySynthesizer::playStrokes(QList<Stroke> strokes, Marker marker)
{
    if (m_testEnvironment.isRunningInTestEnvironment() || strokes.isEmpty())
        return;
    // Every event is made before any is posted: strokes are sent whole or not at all.
    if (!m_poster.canCreateKeyboardEvents())
        return;
    // Two strokes A and B become A down, B down and, after the delay, A up, B up.
    pressTogether(std::move(strokes), kKeyUpDelay, KeyUpOrder::asPressed, marker);
}

// The unit returns while its keys are still down; the timer releases them and calls next(). A unit
// that never reached next() would leave m_playing set and hold back everything queued behind it.
void KeySynthesizer::pressTogether(QList<Stroke> strokes, double keyUpDelay, KeyUpOrder upOrder, Marker marker)
{
    play([this, strokes = std::move(strokes), keyUpDelay, upOrder, marker] {
        for (const Stroke &stroke : strokes)
            post(stroke.virtualKey, true, stroke.flags, marker);
        m_scheduler.after(keyUpDelay, [this, strokes, upOrder, marker] {
            const qsizetype count = strokes.size();
            for (qsizetype i = 0; i < count; ++i) {
                // With three strokes in reversed order, i = 0 takes index 2, so the key pressed
                // last is released first.
                const Stroke &stroke = strokes[upOrder == KeyUpOrder::reversed ? count - 1 - i : i];
                post(stroke.virtualKey, false, stroke.flags, marker);
            }
            next();
        });
    });
}

void KeySynthesizer::play(std::function<void()> unit)
{
    // While a unit is playing, a new one waits its turn, so its key-downs cannot fall between
    // another unit's downs and ups.
    if (m_playing) {
        m_waiting.push_back(std::move(unit));
        return;
    }
    m_playing = true;
    unit();
}

void KeySynthesizer::next()
{
    if (m_waiting.empty()) {
        m_playing = false;
        return;
    }
    // The unit is taken out of the queue before it runs, and m_playing stays true, so anything
    // played meanwhile lines up behind the units already waiting.
    const std::function<void()> unit = std::move(m_waiting.front());
    m_waiting.pop_front();
    unit();
}

void KeySynthesizer::executeCustomShortcutDirect(const CustomShortcut &shortcut)
{
    simulateKeyStroke(shortcut.keyCode, flags(shortcut));
}

void KeySynthesizer::executeCustomShortcut(const CustomShortcut &shortcut)
{
    m_target.prepareTargetAppIfTobrinActive([this, shortcut] { executeCustomShortcutDirect(shortcut); });
}

void KeySynthesizer::executeMultiKeyShortcuts(const QList<CustomShortcut> &shortcuts, MultiKeyPlaybackMode mode)
{
    // The lambda holds its own copy of the list, so it does not depend on the caller's list when
    // it runs.
    m_target.prepareTargetAppIfTobrinActive([this, shortcuts, mode] {
        QList<CustomShortcut> playable;
        for (const CustomShortcut &shortcut : shortcuts) {
            if (shortcut.hasKey())
                playable.append(shortcut);
        }
        // Shortcuts without a key are dropped first, so three entries of which one has a key play
        // as a single stroke in either mode.
        if (playable.isEmpty())
            return;
        if (playable.size() == 1)
            executeCustomShortcutDirect(playable.first());
        else if (mode == MultiKeyPlaybackMode::sequential)
            executeSequentialKeys(playable);
        else
            executeSimultaneousKeys(playable);
    });
}

void KeySynthesizer::executeSimultaneousKeys(const QList<CustomShortcut> &shortcuts)
{
    // Every event carries the modifiers of the whole combination, so the keys read as one chord.
    std::uint64_t combined = 0;
    // For Command-A with Shift-B, both keys are sent with command | shift.
    for (const CustomShortcut &shortcut : shortcuts)
        combined |= flags(shortcut);
    QList<Stroke> strokes;
    strokes.reserve(shortcuts.size());
    for (const CustomShortcut &shortcut : shortcuts)
        strokes.append({ shortcut.keyCode, combined });
    pressTogether(std::move(strokes), kSimultaneousKeyUpDelay, KeyUpOrder::reversed);
}

void KeySynthesizer::executeSequentialKeys(const QList<CustomShortcut> &shortcuts)
{
    // Step i is due at i times the interval: the first at 0, the third at twice the interval. All
    // timers are set at once, and a step that comes due while an earlier stroke is still held
    // waits in the queue.
    for (qsizetype i = 0; i < shortcuts.size(); ++i) {
        const CustomShortcut shortcut = shortcuts[i];
        m_scheduler.after(static_cast<double>(i) * kSequenceStepInterval,
            [this, shortcut] { executeCustomShortcutDirect(shortcut); });
    }
}

} // namespace tobrin

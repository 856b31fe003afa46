/*
 * Imitates the special keys of a Mac keyboard by combining posted events, scripts and a status
 * text. Media, mute and volume actions send a system key and queue a script; brightness sends the
 * key and estimates the resulting level for the text. Presses and clicks are posted in two halves,
 * the second from a scheduler timer. Deferred work captures the services by reference instead of
 * this object, so those services must outlive whatever is still scheduled.
 */
#include "Tobrin/engine/SystemKeys.h"

#include "Tobrin/engine/ScriptLauncher.h"
#include "Tobrin/engine/StatusLine.h"
#include "Tobrin/platform/Clock.h"
#include "Tobrin/platform/DisplayBrightness.h"
#include "Tobrin/platform/Pointer.h"
#include "Tobrin/platform/Scheduler.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

// Reads the current state and sets its opposite, so the result depends on the system's state when
// the script runs and nothing is remembered here.
const QString SystemKeys::kMuteScript = u"tell application \"System Events\"\n"
                                        u"    set isMuted to output muted of (get volume settings)\n"
                                        u"    set volume output muted (not isMuted)\n"
                                        u"end tell"_s;

// The returned string becomes the status text. The earlier level is not kept: an input volume of
// 40 goes to 0 on the first run and to 75 on the next.
const QString SystemKeys::kMicrophoneScript = u"set curVolume to input volume of (get volume settings)\n"
                                              u"if curVolume is 0 then\n"
                                              u"    set volume input volume 75\n"
                                              u"    return \"Microphone Active (75%)\"\n"
                                              u"else\n"
                                              u"    set volume input volume 0\n"
                                              u"    return \"Microphone Muted (0%)\"\n"
                                              u"end if"_s;

SystemKeys::SystemKeys(EventPoster &poster, Scheduler &scheduler, const Clock &clock, ScriptLauncher &scripts,
    ScriptRunner &scriptRunner, const DisplayBrightness &brightness, const Pointer &pointer, const Screens &screens,
    StatusLine &statusLine)
    : m_poster(poster)
    , m_scheduler(scheduler)
    , m_clock(clock)
    , m_scripts(scripts)
    , m_scriptRunner(scriptRunner)
    , m_brightness(brightness)
    , m_pointer(pointer)
    , m_screens(screens)
    , m_statusLine(statusLine)
{
}

// The key type sits above the low 16 bits of the data word and the state within them: play/pause,
// type 16, gives 0x100A00 for the press and 0x100B00 for the release. The flag word repeats the
// state alone.
SystemDefinedKeyEvent SystemKeys::systemKeyEvent(int keyType, bool down, double timestamp)
{
    const std::int64_t state = down ? kKeyDownState : kKeyUpState;
    SystemDefinedKeyEvent event;
    event.data1 = (static_cast<std::int64_t>(keyType) << 16) | state;
    event.modifierFlags = static_cast<std::uint64_t>(state);
    event.timestamp = timestamp;
    return event;
}

void SystemKeys::sendSystemKey(int keyType)
{
    (void)m_poster.postSystemDefinedEvent(systemKeyEvent(keyType, true, m_clock.uptime()));
    // The clock is read again when the timer fires, so the release carries its own later time
    // stamp rather than that of the press.
    m_scheduler.after(kKeyUpDelay, [&poster = m_poster, &clock = m_clock, keyType] {
        (void)poster.postSystemDefinedEvent(systemKeyEvent(keyType, false, clock.uptime()));
    });
}

// The command is pasted in as script source, so it must be a fixed player command and not text
// from outside. Music is tested first; Spotify gets the command only when Music is not running,
// and with neither running the script does nothing.
QString SystemKeys::mediaScript(QStringView command)
{
    return u"if application \"Music\" is running then\n"
           u"    tell application \"Music\" to "_s
        + command
        + u"\nelse if application \"Spotify\" is running then\n"
          u"    tell application \"Spotify\" to "_s
        + command + u"\nend if"_s;
}

// The key-down is posted before the script is queued, and the status text does not wait for either
// to take effect.
void SystemKeys::media(int keyType, QStringView command, const QString &statusText)
{
    sendSystemKey(keyType);
    m_scripts.runAppleScript(mediaScript(command));
    m_statusLine.show(statusText);
}

void SystemKeys::executeMediaPlayPause() { media(KeyType::playPause, u"playpause", u"Play / Pause"_s); }

void SystemKeys::executeMediaNext() { media(KeyType::nextTrack, u"next track", u"Next Track"_s); }

void SystemKeys::executeMediaPrevious() { media(KeyType::previousTrack, u"previous track", u"Previous Track"_s); }

void SystemKeys::toggleMute()
{
    m_scripts.runAppleScript(kMuteScript);
    sendSystemKey(KeyType::mute);
    m_statusLine.show(u"Mute Toggled"_s);
}

// The parentheses keep a negative delta a valid operand: -5 gives "curVol + (-5)". The clamp
// follows the addition, so 95 with a delta of 10 ends at 100.
QString SystemKeys::volumeScript(int delta)
{
    // The delta goes in as a number, never as text from elsewhere.
    return u"tell application \"System Events\"\n"
           u"    set curVol to output volume of (get volume settings)\n"
           u"    set newVol to curVol + ("_s
        + QString::number(delta)
        + u")\n"
          u"    if newVol < 0 then set newVol to 0\n"
          u"    if newVol > 100 then set newVol to 100\n"
          u"    set volume output volume newVol\n"
          u"end tell"_s;
}

void SystemKeys::adjustVolume(int delta)
{
    m_scripts.runAppleScript(volumeScript(delta));
    // A delta of zero counts as up: it sends the sound-up key and shows "Volume Up", although the
    // script leaves the volume where it was.
    const bool down = delta < 0;
    sendSystemKey(down ? KeyType::soundDown : KeyType::soundUp);
    m_statusLine.show(down ? u"Volume Down"_s : u"Volume Up"_s);
}

// Clamps the stepped level to 0 to 1 before scaling. From 0.5 a press up gives 0.5625, or 56.25,
// shown as 56; from 0.0625 it gives 12.5, shown as 13.
int SystemKeys::brightnessPercent(double level, bool down)
{
    const double next = down ? level - kBrightnessStep : level + kBrightnessStep;
    const double percent = next >= 1.0 ? 100.0 : std::max(next, 0.0) * 100.0;
    // Halves away from zero.
    return static_cast<int>(std::lround(percent));
}

void SystemKeys::adjustBrightness(float delta)
{
    const bool down = delta < 0.0F;
    sendSystemKey(down ? KeyType::brightnessDown : KeyType::brightnessUp);
    // Read right after the key-down, before the system has applied it: the text shows the read level plus one step.
    const std::optional<double> read = m_brightness.level();
    // A reading that is missing, infinite or not a number falls back to 0.5, as it could not be
    // turned into a sensible percentage; the text then says 56 for up and 44 for down.
    const double level = read && std::isfinite(*read) ? *read : kUnreadableBrightness;
    const QString percent = QString::number(brightnessPercent(level, down));
    m_statusLine.show((down ? u"Brightness Down ("_s : u"Brightness Up ("_s) + percent + u"%)"_s);
}

std::optional<QString> SystemKeys::microphoneStatus(const ScriptOutcome &outcome)
{
    if (!outcome.compiled)
        return std::nullopt;
    // A script that compiled but returned no string still gets a general text, so only a compile
    // failure leaves the status line alone.
    return outcome.stringValue.value_or(u"Microphone Toggled"_s);
}

void SystemKeys::toggleMicrophoneMute()
{
    // The work item holds the services, never this object.
    m_scheduler.background([&runner = m_scriptRunner, &scheduler = m_scheduler, &statusLine = m_statusLine] {
        // The script runs on the worker, but the status line belongs to the main thread, so the
        // text is carried back by the scheduler's next turn.
        const std::optional<QString> text = microphoneStatus(runner.evaluate(kMicrophoneScript));
        if (text)
            scheduler.nextTurn([&statusLine, status = *text] { statusLine.show(status); });
    });
}

// Flips the vertical axis, as the pointer's location counts up from the bottom and events count
// down from the top: on a screen 1080 high, a pointer at y 300 is clicked at y 780.
QPointF SystemKeys::clickPoint(QPointF pointer, const std::optional<ScreenInfo> &mainScreen)
{
    const double height = mainScreen ? mainScreen->frame.height() : kFallbackScreenHeight;
    return { pointer.x(), height - pointer.y() };
}

void SystemKeys::simulateSecondaryClick()
{
    // Both events are made before either is posted: a click is sent whole or not at all.
    if (!m_poster.canCreateMouseEvents())
        return;
    // The pointer is read once for both halves, so the button goes up where it went down even if
    // the pointer moves during the delay.
    const QPointF at = clickPoint(m_pointer.location(), m_screens.mainScreen());
    const SyntheticMouseEvent down { MouseEventType::rightMouseDown, at.x(), at.y(), 1 };
    const SyntheticMouseEvent up { MouseEventType::rightMouseUp, at.x(), at.y(), 1 };
    (void)m_poster.postMouseEvent(down);
    m_scheduler.after(kMouseUpDelay, [&poster = m_poster, up] { (void)poster.postMouseEvent(up); });
}

} // namespace tobrin

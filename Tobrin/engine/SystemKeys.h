#pragma once

#include "Tobrin/engine/ActionOperations.h"
#include "Tobrin/platform/EventPoster.h"
#include "Tobrin/platform/Screens.h"
#include "Tobrin/platform/ScriptRunner.h"

#include <QPointF>
#include <QString>

#include <optional>

namespace tobrin {

class Clock;
class DisplayBrightness;
class StatusLine;
class Pointer;
class Scheduler;
class ScriptLauncher;

// Acts like the special keys of a Mac keyboard: media, volume, mute and brightness keys as system-defined key
// events, the player and volume scripts sent with them, the microphone input toggle and a synthetic right click.
// Each reports what it did on the status line. Main thread only; nothing waits on the main thread.
class SystemKeys : public SystemKeyOperations {
public:
    // The key types of a system-defined key event.
    struct KeyType {
        static constexpr int soundUp = 0;
        static constexpr int soundDown = 1;
        static constexpr int brightnessUp = 2;
        static constexpr int brightnessDown = 3;
        static constexpr int mute = 7;
        static constexpr int playPause = 16;
        static constexpr int nextTrack = 19;
        static constexpr int previousTrack = 20;
    };
    // The key state in a system-defined key event's first data word and flag word.
    static constexpr std::int64_t kKeyDownState = 0xA00;
    static constexpr std::int64_t kKeyUpState = 0xB00;

    static constexpr double kKeyUpDelay = 0.03;
    static constexpr double kMouseUpDelay = 0.04;
    // One brightness press moves the level by 1/16 of the range.
    static constexpr double kBrightnessStep = 0.0625;
    // The level assumed when the display's cannot be read.
    static constexpr double kUnreadableBrightness = 0.5;
    // The screen height the right click assumes when there is no main screen.
    static constexpr double kFallbackScreenHeight = 1080.0;

    SystemKeys(EventPoster &poster, Scheduler &scheduler, const Clock &clock, ScriptLauncher &scripts,
        ScriptRunner &scriptRunner, const DisplayBrightness &brightness, const Pointer &pointer, const Screens &screens,
        StatusLine &statusLine);

    // Presses the system key now and releases it 30 ms later. Sent in a test run too, without the own-event
    // marker; a half that cannot be made is skipped, the release is scheduled regardless.
    void sendSystemKey(int keyType) override;

    // The media keys: the system key, then the player script (Music, else Spotify), then the status text.
    void executeMediaPlayPause() override;
    void executeMediaNext() override;
    void executeMediaPrevious() override;
    // The output mute: script, system key 7, "Mute Toggled".
    void toggleMute() override;
    // The output volume by delta units, clamped to 0 … 100 by the script, and the sound key of the delta's sign.
    void adjustVolume(int delta) override;
    // One brightness key of the delta's sign and the estimated new level as a percentage on the status line.
    void adjustBrightness(float delta) override;
    // Switches the microphone input volume between 0 and 75 on a background worker (in a test run too) and
    // shows the script's answer; a script that does not compile shows nothing.
    void toggleMicrophoneMute() override;
    // A right click at the pointer: the button-down now, the button-up 40 ms later; nothing when mouse events
    // cannot be made.
    void simulateSecondaryClick() override;

    // The event that presses (down) or releases one system key.
    static SystemDefinedKeyEvent systemKeyEvent(int keyType, bool down, double timestamp);
    // The player script sent with a media key: "playpause", "next track" or "previous track".
    static QString mediaScript(QStringView command);
    static QString volumeScript(int delta);
    // The percentage the status line shows for a press from the level.
    static int brightnessPercent(double level, bool down);
    // The status text for the microphone script's outcome; none when the script did not compile.
    static std::optional<QString> microphoneStatus(const ScriptOutcome &outcome);
    // Where the right click goes, in event coordinates (origin at the top left), for the pointer's location.
    static QPointF clickPoint(QPointF pointer, const std::optional<ScreenInfo> &mainScreen);

    static const QString kMuteScript;
    static const QString kMicrophoneScript;

private:
    void media(int keyType, QStringView command, const QString &statusText);

    EventPoster &m_poster;
    Scheduler &m_scheduler;
    const Clock &m_clock;
    ScriptLauncher &m_scripts;
    ScriptRunner &m_scriptRunner;
    const DisplayBrightness &m_brightness;
    const Pointer &m_pointer;
    const Screens &m_screens;
    StatusLine &m_statusLine;
};

} // namespace tobrin

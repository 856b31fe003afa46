#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tobrin::freedesktop {

// The default output and input of the sound server (PulseAudio, or PipeWire through its PulseAudio service),
// as volumes from 0 to 100. Each call opens its own short connection and blocks until the server has answered:
// call it off the main thread. The server's client library is loaded at the first request; where it cannot be, every
// request fails and says so.
class PulseSound {
public:
    static constexpr const char *kClientLibrary = "libpulse.so.0";

    // The server's address (empty: the user's default server) and the client library's soname.
    explicit PulseSound(QByteArray server = {}, QByteArray library = kClientLibrary);

    // What a request did: the volume it left (0 … 100) or why it failed.
    struct Outcome {
        std::optional<int> volume;
        QString error;
    };

    // The output volume by delta, kept within 0 … 100; channel balance is kept.
    Outcome changeOutputVolume(int delta) const;
    // Mutes the output when it plays, else unmutes it; the volume is left alone.
    Outcome toggleOutputMute() const;
    // The microphone between silent and 75: one at 0 (or muted) becomes 75 and unmuted, any other becomes 0.
    Outcome toggleMicrophone() const;

    // What the server reports now, for checks: volume and mute of the default output and input.
    std::optional<int> outputVolume() const;
    std::optional<bool> outputMuted() const;
    std::optional<int> inputVolume() const;

    static constexpr int kActiveMicrophoneVolume = 75;

private:
    QByteArray m_server;
    QByteArray m_library;
};

} // namespace tobrin::freedesktop

#pragma once

#include "Tobrin/platform/ScriptRunner.h"
#include "Tobrin/platform/freedesktop/SessionBackends.h"

#include <memory>

namespace tobrin::freedesktop {

// Carries out the program's sound and player scripts with this desktop's services: the output volume step
// through the sound server, the microphone toggle with its answer, and play/pause, next and previous through
// the active media player. The output mute script is left to the mute key, which does the same, so one action
// mutes once. Any other script goes to the inner runner.
class SystemScriptRunner : public ScriptRunner {
public:
    enum class Route { none, outputVolume, outputMute, microphone, playPause, nextTrack, previousTrack };
    struct Recognised {
        Route route = Route::none;
        // The volume step, for outputVolume.
        int delta = 0;

        friend bool operator==(const Recognised &, const Recognised &) = default;
    };

    SystemScriptRunner(ScriptRunner &inner, std::shared_ptr<SessionBackends> backends);

    // Blocks until the service has answered; true when it did what the script asks.
    bool run(const QString &source) override;
    // The microphone script answers "Microphone Active (75%)" or "Microphone Muted (0%)"; when the sound server
    // fails, the failure is reported and the outcome is "not compiled", so no other text claims success.
    ScriptOutcome evaluate(const QString &source) override;

    static Recognised recognise(const QString &source);

private:
    ScriptRunner &m_inner;
    std::shared_ptr<SessionBackends> m_backends;
};

} // namespace tobrin::freedesktop

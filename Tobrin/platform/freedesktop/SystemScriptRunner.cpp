/*
 * Recognises known scripts by their text and carries them out through the sound server or the
 * media player instead of running them. recognise is the one place that looks at the text; run and
 * evaluate ask it first and act on the route it returns. The services are called directly on the
 * calling thread, not through SessionBackends::inBackground, because the caller needs the result.
 * A failure is therefore both reported and returned, as false or as an empty outcome.
 */
#include "Tobrin/platform/freedesktop/SystemScriptRunner.h"

#include <QRegularExpression>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::freedesktop {

namespace {

// Ties the words in a script to its route, the player command and the name used in failure
// reports. A further player command needs a row here and its route among the player cases in run.
struct PlayerCommand {
    QStringView command;
    SystemScriptRunner::Route route;
    MprisPlayers::Command player;
    QStringView what;
};

constexpr std::array kPlayerCommands {
    PlayerCommand {
        u"playpause", SystemScriptRunner::Route::playPause, MprisPlayers::Command::playPause, u"Play / Pause" },
    PlayerCommand { u"next track", SystemScriptRunner::Route::nextTrack, MprisPlayers::Command::next, u"Next Track" },
    PlayerCommand { u"previous track", SystemScriptRunner::Route::previousTrack, MprisPlayers::Command::previous,
        u"Previous Track" },
};

// Null for a route without a row. run uses the result unchecked, which holds because its three
// player cases each have one.
const PlayerCommand *playerCommandFor(SystemScriptRunner::Route route)
{
    for (const PlayerCommand &command : kPlayerCommands)
        if (command.route == route)
            return &command;
    return nullptr;
}

// Success is the presence of a volume, not its value: a volume of 0 is still a success.
std::optional<QString> errorOf(const PulseSound::Outcome &outcome)
{
    return outcome.volume ? std::nullopt : std::optional<QString>(outcome.error);
}

} // namespace

SystemScriptRunner::SystemScriptRunner(ScriptRunner &inner, std::shared_ptr<SessionBackends> backends)
    : m_inner(inner)
    , m_backends(std::move(backends))
{
}

// Matching is on exact text, including line breaks, so a script worded differently falls through
// to Route::none and runs as a script. A volume script that passes the quick test but not the
// expression goes on to the later checks.
SystemScriptRunner::Recognised SystemScriptRunner::recognise(const QString &source)
{
    const bool systemEvents = source.startsWith(u"tell application \"System Events\"\n"_s);
    // Compiled only for a script that may be a volume step: the others (the login-item sync at every start) need
    // neither the expression nor its library's pages.
    if (systemEvents && source.contains(u"set curVol to output volume"_s)) {
        // The group captures a signed step of at most four digits, so toInt cannot overflow:
        // "curVol + (-6)" yields a delta of -6, while a five-digit number does not match.
        static const QRegularExpression volumeStep(
            uR"(^tell application "System Events"\n\s*set curVol to output volume of \(get volume settings\)\n\s*set newVol to curVol \+ \((-?\d{1,4})\)\n)"_s);
        const QRegularExpressionMatch step = volumeStep.match(source);
        if (step.hasMatch())
            return { Route::outputVolume, step.captured(1).toInt() };
    }
    if (systemEvents && source.contains(u"set volume output muted (not isMuted)"_s))
        return { Route::outputMute };
    if (source.startsWith(u"set curVolume to input volume of (get volume settings)\n"_s))
        return { Route::microphone };
    for (const PlayerCommand &command : kPlayerCommands) {
        // The closing line break makes the command match as a whole line, so one that merely
        // begins with the same words is not taken for it.
        const QString music = u"if application \"Music\" is running then\n    tell application \"Music\" to "_s
            + command.command + u'\n';
        if (source.startsWith(music))
            return { command.route };
    }
    return {};
}

bool SystemScriptRunner::run(const QString &source)
{
    const Recognised recognised = recognise(source);
    SessionBackends &b = *m_backends;
    switch (recognised.route) {
    case Route::none:
        return m_inner.run(source);
    case Route::outputVolume: {
        const std::optional<QString> error = errorOf(b.sound.changeOutputVolume(recognised.delta));
        if (error && b.report)
            b.report(u"Volume change failed: "_s + *error);
        return !error;
    }
    case Route::outputMute:
        return true;
    case Route::microphone:
        // evaluate does the toggle and reports its own failure, so nothing is reported a second
        // time here; a missing answer is what marks the failure.
        return evaluate(source).stringValue.has_value();
    case Route::playPause:
    case Route::nextTrack:
    case Route::previousTrack: {
        const PlayerCommand *command = playerCommandFor(recognised.route);
        const std::optional<QString> error = b.players.send(command->player);
        if (error && b.report)
            b.report(command->what + u" failed: "_s + *error);
        return !error;
    }
    }
    // Each case above returns, so only a value outside the enumeration gets here.
    return false;
}

ScriptOutcome SystemScriptRunner::evaluate(const QString &source)
{
    // Only the microphone script has an answer to give. The other recognised scripts are diverted
    // by run alone and go to the inner runner when evaluated.
    if (recognise(source).route != Route::microphone)
        return m_inner.evaluate(source);
    const PulseSound::Outcome outcome = m_backends->sound.toggleMicrophone();
    if (!outcome.volume) {
        if (m_backends->report)
            m_backends->report(u"Microphone toggle failed: "_s + outcome.error);
        return {};
    }
    // The wording follows the volume alone: 0 reads as muted, anything else as active.
    return { true,
        *outcome.volume == 0 ? u"Microphone Muted (0%)"_s
                             : u"Microphone Active ("_s + QString::number(*outcome.volume) + u"%)"_s };
}

} // namespace tobrin::freedesktop

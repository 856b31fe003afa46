/*
 * Reads and changes the default output and input of the sound server through a client library
 * loaded at run time. Each request builds a Connection, which connects and then drives its own
 * main loop on the calling thread; the request reads the device, works out the new state and
 * writes it back under the device's name. The library's callbacks run only inside that loop, so
 * they can write straight into locals of the waiting methods. The three changing requests hold one
 * mutex from before connecting until they return, while the plain reads do not take it.
 */
#include "Tobrin/platform/freedesktop/PulseSound.h"

#include "Tobrin/platform/SharedLibrary.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <mutex>
#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/volume.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::freedesktop {

namespace {

// Limits each wait, not the whole request: toggleMicrophone may wait four times (connect, read,
// set the volume, unmute), so about 12 seconds in the worst case.
constexpr auto kAnswerTime = std::chrono::seconds(3);
constexpr const char *kDefaultSink = "@DEFAULT_SINK@";
constexpr const char *kDefaultSource = "@DEFAULT_SOURCE@";

// The functions taken from the client library, opened at each request: only the first maps it, and a program that
// never changes a volume never loads it.
struct PulseLibrary {
    explicit PulseLibrary(const char *soname)
        : library(soname)
    {
    }

    // Must stay the first member: the function pointers below are looked up in it as they are
    // initialised, in order of declaration.
    SharedLibrary library;
// For mainloop_new this declares a member of that name with the type of pa_mainloop_new and looks
// up "pa_mainloop_new". Only the type comes from the header, so the program does not need to link
// to the library.
#define TOBRIN_PULSE_FUNCTION(name) decltype(&::pa_##name) name = library.function<decltype(&::pa_##name)>("pa_" #name)
    TOBRIN_PULSE_FUNCTION(mainloop_new);
    TOBRIN_PULSE_FUNCTION(mainloop_free);
    TOBRIN_PULSE_FUNCTION(mainloop_get_api);
    TOBRIN_PULSE_FUNCTION(mainloop_prepare);
    TOBRIN_PULSE_FUNCTION(mainloop_poll);
    TOBRIN_PULSE_FUNCTION(mainloop_dispatch);
    TOBRIN_PULSE_FUNCTION(context_new);
    TOBRIN_PULSE_FUNCTION(context_connect);
    TOBRIN_PULSE_FUNCTION(context_disconnect);
    TOBRIN_PULSE_FUNCTION(context_unref);
    TOBRIN_PULSE_FUNCTION(context_get_state);
    TOBRIN_PULSE_FUNCTION(context_errno);
    TOBRIN_PULSE_FUNCTION(context_get_sink_info_by_name);
    TOBRIN_PULSE_FUNCTION(context_get_source_info_by_name);
    TOBRIN_PULSE_FUNCTION(context_set_sink_volume_by_name);
    TOBRIN_PULSE_FUNCTION(context_set_source_volume_by_name);
    TOBRIN_PULSE_FUNCTION(context_set_sink_mute_by_name);
    TOBRIN_PULSE_FUNCTION(context_set_source_mute_by_name);
    TOBRIN_PULSE_FUNCTION(operation_get_state);
    TOBRIN_PULSE_FUNCTION(operation_cancel);
    TOBRIN_PULSE_FUNCTION(operation_unref);
    TOBRIN_PULSE_FUNCTION(strerror);
    TOBRIN_PULSE_FUNCTION(cvolume_max);
    TOBRIN_PULSE_FUNCTION(cvolume_scale);
#undef TOBRIN_PULSE_FUNCTION
};

// A device as the server describes it.
struct Device {
    // The other fields mean something only while this is true.
    bool found = false;
    QByteArray name;
    pa_cvolume volume {};
    bool muted = false;
};

// One connection to the server, driven by its own loop on the calling thread until each answer arrives or the
// time runs out.
class Connection {
public:
    Connection(const QByteArray &server, const QByteArray &library)
        : m_pa(library.constData())
    {
        // Without the library no function pointer may be called. Loop and context stay null here,
        // so the destructor calls none either.
        if (!m_pa.library.loaded()) {
            m_error = u"no sound library ("_s + m_pa.library.error() + u")"_s;
            return;
        }
        m_loop = m_pa.mainloop_new();
        m_context = m_pa.context_new(m_pa.mainloop_get_api(m_loop), "Tobrin");
        // A null server name selects the user's default server, and the flag keeps the library
        // from starting a server of its own when none runs.
        if (!m_context
            || m_pa.context_connect(
                   m_context, server.isEmpty() ? nullptr : server.constData(), PA_CONTEXT_NOAUTOSPAWN, nullptr)
                < 0) {
            m_error = u"no sound server"_s;
            return;
        }
        // Also ends on a failed or terminated state, so a refused connection is reported at once
        // instead of after the full wait.
        const bool settled = runUntil([this] {
            const pa_context_state_t state = m_pa.context_get_state(m_context);
            return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
        });
        if (!settled || m_pa.context_get_state(m_context) != PA_CONTEXT_READY)
            m_error = u"no sound server ("_s + lastError() + u")"_s;
    }
    ~Connection()
    {
        // The context uses the loop's API, so it has to go before the loop. Either may be null
        // after a constructor that stopped early.
        if (m_context) {
            m_pa.context_disconnect(m_context);
            m_pa.context_unref(m_context);
        }
        if (m_loop)
            m_pa.mainloop_free(m_loop);
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // The error text doubles as the state, so each failure in the constructor must set a text that
    // is not empty.
    bool ready() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }

    Device sink() { return device(true); }
    Device source() { return device(false); }

    bool setVolume(bool sink, const QByteArray &name, const pa_cvolume &volume)
    {
        // Written by done while finish runs the loop. Success needs both: the operation ended in
        // time and the server accepted it.
        bool ok = false;
        return finish(sink ? m_pa.context_set_sink_volume_by_name(m_context, name.constData(), &volume, done, &ok)
                           : m_pa.context_set_source_volume_by_name(m_context, name.constData(), &volume, done, &ok))
            && ok;
    }
    bool setMute(bool sink, const QByteArray &name, bool mute)
    {
        bool ok = false;
        return finish(sink ? m_pa.context_set_sink_mute_by_name(m_context, name.constData(), mute, done, &ok)
                           : m_pa.context_set_source_mute_by_name(m_context, name.constData(), mute, done, &ok))
            && ok;
    }
    QString lastError() const { return QString::fromUtf8(m_pa.strerror(m_pa.context_errno(m_context))); }

    // The loudest channel counts: with PA_VOLUME_NORM at 65536, channels of 32768 and 65536 give
    // 100. An amplified device can give more than 100, such as 150 for 98304.
    int percentOf(const pa_cvolume &volume) const
    {
        return static_cast<int>(std::lround(100.0 * m_pa.cvolume_max(&volume) / PA_VOLUME_NORM));
    }
    // Brings the loudest channel to the percentage and the others along in proportion: 65536 and
    // 32768 scaled to 50 become 32768 and 16384.
    void scale(pa_cvolume &volume, int percent) const
    {
        m_pa.cvolume_scale(
            &volume, static_cast<pa_volume_t>(std::lround(PA_VOLUME_NORM * (std::clamp(percent, 0, 100) / 100.0))));
    }

private:
    static void done(pa_context *, int success, void *userdata) { *static_cast<bool *>(userdata) = success != 0; }

    // Serves sinks and sources alike, as both info types have these fields. The library calls it
    // with the device and then once more with eol set and no info, which must not touch the
    // result. The name is copied because the info is valid only during the call.
    template <typename Info> static void take(const Info *info, int eol, void *userdata)
    {
        auto *out = static_cast<Device *>(userdata);
        if (eol != 0 || !info)
            return;
        out->found = true;
        out->name = QByteArray(info->name);
        out->volume = info->volume;
        out->muted = info->mute != 0;
    }

    Device device(bool sink)
    {
        Device out;
        pa_operation *operation = sink
            ? m_pa.context_get_sink_info_by_name(
                m_context, kDefaultSink,
                [](pa_context *, const pa_sink_info *info, int eol, void *data) { take(info, eol, data); }, &out)
            : m_pa.context_get_source_info_by_name(
                m_context, kDefaultSource,
                [](pa_context *, const pa_source_info *info, int eol, void *data) { take(info, eol, data); }, &out);
        // An answer cut short by the deadline may already have filled the device, so it is
        // discarded.
        if (!finish(operation))
            out.found = false;
        return out;
    }

    // Waits for an operation and gives up its reference, so the caller must not use it afterwards.
    // True means that it is no longer running, not that the server agreed. A null operation is a
    // request that could not be made.
    bool finish(pa_operation *operation)
    {
        if (!operation)
            return false;
        const bool settled
            = runUntil([this, operation] { return m_pa.operation_get_state(operation) != PA_OPERATION_RUNNING; });
        // Cancelling keeps the callback from running later, when the local it points to is gone.
        if (!settled)
            m_pa.operation_cancel(operation);
        m_pa.operation_unref(operation);
        return settled;
    }

    bool runUntil(const std::function<bool()> &settled)
    {
        // The condition is checked before the deadline, so an answer that is already there counts
        // even when time is up. The steady clock ignores changes to the system time.
        const auto deadline = std::chrono::steady_clock::now() + kAnswerTime;
        while (!settled()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            // Waits for the server without spinning, a short while at a time, so the deadline is kept.
            if (m_pa.mainloop_prepare(m_loop, 50'000) < 0 || m_pa.mainloop_poll(m_loop) < 0
                || m_pa.mainloop_dispatch(m_loop) < 0)
                return false;
        }
        return true;
    }

    PulseLibrary m_pa;
    pa_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    QString m_error;
};

PulseSound::Outcome failure(QString error) { return { std::nullopt, std::move(error) }; }

// Each change reads the level and then sets it: two at once (a held key's repeats) would both start from the same
// level and one step would be lost, so changes take turns.
std::mutex changes;

} // namespace

PulseSound::PulseSound(QByteArray server, QByteArray library)
    : m_server(std::move(server))
    , m_library(std::move(library))
{
}

PulseSound::Outcome PulseSound::changeOutputVolume(int delta) const
{
    // Taken before the connection is opened, so the read and the write fall within one turn; the
    // connection also closes before the next change begins.
    const std::lock_guard turn(changes);
    Connection connection(m_server, m_library);
    if (!connection.ready())
        return failure(connection.error());
    Device sink = connection.sink();
    if (!sink.found)
        return failure(u"no sound output"_s);
    // From 95 a delta of 10 gives 100, and from 3 a delta of -5 gives 0. An output amplified to
    // 150 drops to 100 even with a delta of 5.
    const int target = std::clamp(connection.percentOf(sink.volume) + delta, 0, 100);
    connection.scale(sink.volume, target);
    // Uses the name that was read, not the default alias, so the change reaches the same device
    // even if the default switches in between.
    if (!connection.setVolume(true, sink.name, sink.volume))
        return failure(connection.lastError());
    return { target, {} };
}

PulseSound::Outcome PulseSound::toggleOutputMute() const
{
    const std::lock_guard turn(changes);
    Connection connection(m_server, m_library);
    if (!connection.ready())
        return failure(connection.error());
    const Device sink = connection.sink();
    if (!sink.found)
        return failure(u"no sound output"_s);
    if (!connection.setMute(true, sink.name, !sink.muted))
        return failure(connection.lastError());
    // The level read before the toggle still holds, because muting does not change it.
    return { connection.percentOf(sink.volume), {} };
}

PulseSound::Outcome PulseSound::toggleMicrophone() const
{
    const std::lock_guard turn(changes);
    Connection connection(m_server, m_library);
    if (!connection.ready())
        return failure(connection.error());
    Device source = connection.source();
    if (!source.found)
        return failure(u"no microphone"_s);
    // Unmuted at 40 becomes 0; muted at 40 counts as silent and becomes 75. Silencing sets only
    // the volume and leaves the mute flag alone, so the next toggle recognises it by the 0.
    const bool silent = source.muted || connection.percentOf(source.volume) == 0;
    const int target = silent ? kActiveMicrophoneVolume : 0;
    connection.scale(source.volume, target);
    if (!connection.setVolume(false, source.name, source.volume))
        return failure(connection.lastError());
    // A muted microphone at 75 would still be silent.
    if (silent && source.muted && !connection.setMute(false, source.name, false))
        return failure(connection.lastError());
    return { target, {} };
}

std::optional<int> PulseSound::outputVolume() const
{
    // A failed connection leaves an empty Device, so no server and no output both give none.
    Connection connection(m_server, m_library);
    const Device sink = connection.ready() ? connection.sink() : Device {};
    return sink.found ? std::optional<int>(connection.percentOf(sink.volume)) : std::nullopt;
}

std::optional<bool> PulseSound::outputMuted() const
{
    Connection connection(m_server, m_library);
    const Device sink = connection.ready() ? connection.sink() : Device {};
    return sink.found ? std::optional<bool>(sink.muted) : std::nullopt;
}

std::optional<int> PulseSound::inputVolume() const
{
    Connection connection(m_server, m_library);
    const Device source = connection.ready() ? connection.source() : Device {};
    return source.found ? std::optional<int>(connection.percentOf(source.volume)) : std::nullopt;
}

} // namespace tobrin::freedesktop

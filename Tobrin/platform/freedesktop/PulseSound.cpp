#include "Tobrin/platform/freedesktop/PulseSound.h"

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

constexpr auto kAnswerTime = std::chrono::seconds(3);
constexpr const char *kDefaultSink = "@DEFAULT_SINK@";
constexpr const char *kDefaultSource = "@DEFAULT_SOURCE@";

int percentOf(const pa_cvolume &volume)
{
    return static_cast<int>(std::lround(100.0 * pa_cvolume_max(&volume) / PA_VOLUME_NORM));
}

pa_volume_t rawVolume(int percent)
{
    return static_cast<pa_volume_t>(std::lround(PA_VOLUME_NORM * (std::clamp(percent, 0, 100) / 100.0)));
}

// A device as the server describes it.
struct Device {
    bool found = false;
    QByteArray name;
    pa_cvolume volume {};
    bool muted = false;
};

// One connection to the server, driven by its own loop on the calling thread until each answer arrives or the
// time runs out.
class Connection {
public:
    explicit Connection(const QByteArray &server)
        : m_loop(pa_mainloop_new())
    {
        m_context = pa_context_new(pa_mainloop_get_api(m_loop), "Tobrin");
        if (!m_context
            || pa_context_connect(
                   m_context, server.isEmpty() ? nullptr : server.constData(), PA_CONTEXT_NOAUTOSPAWN, nullptr)
                < 0) {
            m_error = u"no sound server"_s;
            return;
        }
        const bool settled = runUntil([this] {
            const pa_context_state_t state = pa_context_get_state(m_context);
            return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
        });
        if (!settled || pa_context_get_state(m_context) != PA_CONTEXT_READY)
            m_error = u"no sound server ("_s + QString::fromUtf8(pa_strerror(pa_context_errno(m_context))) + u")"_s;
    }
    ~Connection()
    {
        if (m_context) {
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
        }
        pa_mainloop_free(m_loop);
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool ready() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }

    Device sink() { return device(true); }
    Device source() { return device(false); }

    bool setVolume(bool sink, const QByteArray &name, const pa_cvolume &volume)
    {
        bool ok = false;
        return finish(sink ? pa_context_set_sink_volume_by_name(m_context, name.constData(), &volume, done, &ok)
                           : pa_context_set_source_volume_by_name(m_context, name.constData(), &volume, done, &ok))
            && ok;
    }
    bool setMute(bool sink, const QByteArray &name, bool mute)
    {
        bool ok = false;
        return finish(sink ? pa_context_set_sink_mute_by_name(m_context, name.constData(), mute, done, &ok)
                           : pa_context_set_source_mute_by_name(m_context, name.constData(), mute, done, &ok))
            && ok;
    }
    QString lastError() const { return QString::fromUtf8(pa_strerror(pa_context_errno(m_context))); }

private:
    static void done(pa_context *, int success, void *userdata) { *static_cast<bool *>(userdata) = success != 0; }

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
            ? pa_context_get_sink_info_by_name(
                m_context, kDefaultSink,
                [](pa_context *, const pa_sink_info *info, int eol, void *data) { take(info, eol, data); }, &out)
            : pa_context_get_source_info_by_name(
                m_context, kDefaultSource,
                [](pa_context *, const pa_source_info *info, int eol, void *data) { take(info, eol, data); }, &out);
        if (!finish(operation))
            out.found = false;
        return out;
    }

    bool finish(pa_operation *operation)
    {
        if (!operation)
            return false;
        const bool settled
            = runUntil([operation] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; });
        if (!settled)
            pa_operation_cancel(operation);
        pa_operation_unref(operation);
        return settled;
    }

    bool runUntil(const std::function<bool()> &settled)
    {
        const auto deadline = std::chrono::steady_clock::now() + kAnswerTime;
        while (!settled()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            // Waits for the server without spinning, a short while at a time, so the deadline is kept.
            if (pa_mainloop_prepare(m_loop, 50'000) < 0 || pa_mainloop_poll(m_loop) < 0
                || pa_mainloop_dispatch(m_loop) < 0)
                return false;
        }
        return true;
    }

    pa_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    QString m_error;
};

PulseSound::Outcome failure(QString error) { return { std::nullopt, std::move(error) }; }

// Each change reads the level and then sets it: two at once (a held key's repeats) would both start from the same
// level and one step would be lost, so changes take turns.
std::mutex changes;

} // namespace

PulseSound::PulseSound(QByteArray server)
    : m_server(std::move(server))
{
}

PulseSound::Outcome PulseSound::changeOutputVolume(int delta) const
{
    const std::lock_guard turn(changes);
    Connection connection(m_server);
    if (!connection.ready())
        return failure(connection.error());
    Device sink = connection.sink();
    if (!sink.found)
        return failure(u"no sound output"_s);
    const int target = std::clamp(percentOf(sink.volume) + delta, 0, 100);
    pa_cvolume_scale(&sink.volume, rawVolume(target));
    if (!connection.setVolume(true, sink.name, sink.volume))
        return failure(connection.lastError());
    return { target, {} };
}

PulseSound::Outcome PulseSound::toggleOutputMute() const
{
    const std::lock_guard turn(changes);
    Connection connection(m_server);
    if (!connection.ready())
        return failure(connection.error());
    const Device sink = connection.sink();
    if (!sink.found)
        return failure(u"no sound output"_s);
    if (!connection.setMute(true, sink.name, !sink.muted))
        return failure(connection.lastError());
    return { percentOf(sink.volume), {} };
}

PulseSound::Outcome PulseSound::toggleMicrophone() const
{
    const std::lock_guard turn(changes);
    Connection connection(m_server);
    if (!connection.ready())
        return failure(connection.error());
    Device source = connection.source();
    if (!source.found)
        return failure(u"no microphone"_s);
    const bool silent = source.muted || percentOf(source.volume) == 0;
    const int target = silent ? kActiveMicrophoneVolume : 0;
    pa_cvolume_scale(&source.volume, rawVolume(target));
    if (!connection.setVolume(false, source.name, source.volume))
        return failure(connection.lastError());
    // A muted microphone at 75 would still be silent.
    if (silent && source.muted && !connection.setMute(false, source.name, false))
        return failure(connection.lastError());
    return { target, {} };
}

std::optional<int> PulseSound::outputVolume() const
{
    Connection connection(m_server);
    const Device sink = connection.ready() ? connection.sink() : Device {};
    return sink.found ? std::optional<int>(percentOf(sink.volume)) : std::nullopt;
}

std::optional<bool> PulseSound::outputMuted() const
{
    Connection connection(m_server);
    const Device sink = connection.ready() ? connection.sink() : Device {};
    return sink.found ? std::optional<bool>(sink.muted) : std::nullopt;
}

std::optional<int> PulseSound::inputVolume() const
{
    Connection connection(m_server);
    const Device source = connection.ready() ? connection.source() : Device {};
    return source.found ? std::optional<int>(percentOf(source.volume)) : std::nullopt;
}

} // namespace tobrin::freedesktop

#include "Tobrin/platform/desktop/CanberraClickSound.h"

#include "Tobrin/platform/SharedLibrary.h"

#include <QDir>
#include <QFileInfo>

#include <canberra.h>

namespace tobrin::desktop {

namespace {

// Clicks asked for while this many still wait are dropped: a late click is worse than none.
constexpr int kMaxPendingPlays = 4;

} // namespace

// The functions taken from the event-sound library, opened at the first click: a program whose studio keyboard
// never clicks never loads it, nor the sound server's and the decoders' libraries it brings along.
struct CanberraClickSound::Library {
    explicit Library(const char *soname)
        : library(soname)
    {
    }

    SharedLibrary library;
#define TOBRIN_CANBERRA_FUNCTION(name)                                                                                 \
    decltype(&::ca_##name) name = library.function<decltype(&::ca_##name)>("ca_" #name)
    TOBRIN_CANBERRA_FUNCTION(context_create);
    TOBRIN_CANBERRA_FUNCTION(context_set_driver);
    TOBRIN_CANBERRA_FUNCTION(context_open);
    TOBRIN_CANBERRA_FUNCTION(context_play);
    TOBRIN_CANBERRA_FUNCTION(context_destroy);
#undef TOBRIN_CANBERRA_FUNCTION
};

CanberraClickSound::CanberraClickSound()
{
    m_pool.setMaxThreadCount(1);
    m_pool.setExpiryTimeout(-1);
}

CanberraClickSound::~CanberraClickSound()
{
    m_pool.waitForDone();
    if (m_context)
        m_library->context_destroy(m_context);
}

ClickSound::SoundId CanberraClickSound::registerSound(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return 0;
    m_files.append(info.absoluteFilePath());
    return static_cast<SoundId>(m_files.size());
}

void CanberraClickSound::play(SoundId id)
{
    QByteArray file;
    if (id >= 1 && id <= static_cast<SoundId>(m_files.size()))
        file = m_files.at(static_cast<qsizetype>(id - 1)).toUtf8();
    else if (id != kSystemKeyClick)
        return;
    if (m_pending.load() >= kMaxPendingPlays)
        return;
    ++m_pending;
    m_pool.start([this, file] {
        playOnWorker(file);
        --m_pending;
    });
}

std::optional<QByteArray> CanberraClickSound::outputDriver(bool soundServerListens, bool soundCardPresent)
{
    // Named, the server's driver never falls back to the sound cards, whose absence the card library reports
    // on standard error.
    if (soundServerListens)
        return soundCardPresent ? QByteArray() : QByteArray("pulse");
    if (soundCardPresent)
        return QByteArray();
    return std::nullopt;
}

bool CanberraClickSound::soundServerListens()
{
    if (!qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // PipeWire serves the same protocol on the same socket.
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/pulse/native"));
}

bool CanberraClickSound::soundCardPresent()
{
    return !QDir(QStringLiteral("/dev/snd")).entryList({ QStringLiteral("pcmC*p") }, QDir::System).isEmpty();
}

void CanberraClickSound::waitForPlays() { m_pool.waitForDone(); }

void CanberraClickSound::playOnWorker(const QByteArray &file)
{
    if (m_unavailable)
        return;
    if (!m_context) {
        const std::optional<QByteArray> driver = outputDriver(soundServerListens(), soundCardPresent());
        if (!driver) {
            m_unavailable = true;
            return;
        }
        m_library = std::make_unique<Library>(kLibrary);
        const Library &ca = *m_library;
        if (!ca.library.loaded() || ca.context_create(&m_context) != CA_SUCCESS
            || (!driver->isEmpty() && ca.context_set_driver(m_context, driver->constData()) != CA_SUCCESS)
            || ca.context_open(m_context) != CA_SUCCESS) {
            if (m_context)
                ca.context_destroy(m_context);
            m_context = nullptr;
            m_unavailable = true; // no sound server or device: stay silent from now on
            return;
        }
    }
    int result = CA_SUCCESS;
    if (file.isEmpty())
        result = m_library->context_play(
            m_context, 0, CA_PROP_EVENT_ID, kSystemClickEvent, CA_PROP_EVENT_DESCRIPTION, "Key click", nullptr);
    else
        result = m_library->context_play(m_context, 0, CA_PROP_MEDIA_FILENAME, file.constData(),
            CA_PROP_EVENT_DESCRIPTION, "Key click", CA_PROP_CANBERRA_CACHE_CONTROL, "permanent", nullptr);
    // A file the library cannot decode loses only its own click. Anything else means there is no device (the
    // library then reports the sound as not found) or nothing to play: asking again at every key would only fill
    // the error output.
    if (result != CA_SUCCESS && result != CA_ERROR_CORRUPT && result != CA_ERROR_NOTSUPPORTED
        && result != CA_ERROR_CANCELED)
        m_unavailable = true;
}

} // namespace tobrin::desktop

#pragma once

#include "Tobrin/platform/ClickSound.h"

#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <optional>

struct ca_context;

namespace tobrin::desktop {

// The key click through the desktop's event-sound library. Sounds play on a thread of their own, so a slow or
// missing sound server never holds up the key that asked for the click; without an audio device every play is
// silent, and the library is not asked again. The library is loaded at the first click; where it cannot be, every
// click is silent.
class CanberraClickSound : public ClickSound {
public:
    static constexpr const char *kLibrary = "libcanberra.so.0";
    // The desktop sound theme's event played for the system click when no file could be registered.
    static constexpr const char *kSystemClickEvent = "audio-volume-change";

    CanberraClickSound();
    ~CanberraClickSound() override;

    SoundId registerSound(const QString &path) override;
    void play(SoundId id) override;

    // The library's output driver that can reach a device: the sound server's while one listens, else the
    // library's own choice where the kernel has a sound card; none without either, when the library would only
    // print errors.
    static std::optional<QByteArray> outputDriver(bool soundServerListens, bool soundCardPresent);
    // Whether a sound server's socket is there for this session, and whether the kernel has a playback device.
    static bool soundServerListens();
    static bool soundCardPresent();

    // Waits until every play asked for so far has been handed to the library (tests and shutdown).
    void waitForPlays();

private:
    struct Library;

    void playOnWorker(const QByteArray &file);

    QStringList m_files; // registered files; the id is the position plus one
    QThreadPool m_pool;
    std::atomic<int> m_pending { 0 };
    // Touched only on the worker thread.
    std::unique_ptr<Library> m_library;
    ca_context *m_context = nullptr;
    bool m_unavailable = false;
};

} // namespace tobrin::desktop

#pragma once

#include <QString>

#include <cstdint>

namespace tobrin {

// The short sound the studio keyboard makes when a key is pressed.
class ClickSound {
public:
    using SoundId = std::uint32_t;
    // The desktop's own key click, played when no sound file could be registered.
    static constexpr SoundId kSystemKeyClick = 1104;

    virtual ~ClickSound() = default;

    // Prepares the sound file for quick playing; its id, or 0 when the file is missing or cannot be played.
    virtual SoundId registerSound(const QString &path) = 0;
    // Starts playing a registered sound (or the desktop's own click) and returns at once; never fails, and stays
    // silent where there is no audio device.
    virtual void play(SoundId id) = 0;
};

} // namespace tobrin

/*
 * Sorts key events into those carried out through the backends, those swallowed, and those passed
 * to the inner poster. Work goes through SessionBackends::inBackground, so true means the event
 * was taken over, not that the change succeeded; a later failure reaches only the report. Actions
 * are tied to the down event while the matching up event is consumed as well, so a press acts once
 * and the inner poster sees no lone release.
 */
#include "Tobrin/platform/freedesktop/SystemKeyPoster.h"

#include <algorithm>
#include <cmath>
#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::freedesktop {

namespace {

// The key types of system-defined key events and the state of a press.
enum KeyType : int {
    soundUp = 0,
    soundDown = 1,
    brightnessUp = 2,
    brightnessDown = 3,
    mute = 7,
    playPause = 16,
    nextTrack = 19,
    previousTrack = 20,
};
// Compared with bits 8 to 15 of data1 without shifting them down; any other value there is treated
// as not down.
constexpr std::int64_t kKeyDownState = 0xA00;

constexpr std::uint16_t kKeyQ = 12;
constexpr std::uint64_t kShift = 0x20000;
constexpr std::uint64_t kControl = 0x40000;
constexpr std::uint64_t kOption = 0x80000;
constexpr std::uint64_t kCommand = 0x100000;

} // namespace

SystemKeyPoster::SystemKeyPoster(
    EventPoster &inner, std::shared_ptr<SessionBackends> backends, desktop::SysfsDisplayBrightness backlight)
    : m_inner(inner)
    , m_backends(std::move(backends))
    , m_backlight(std::move(backlight))
{
}

bool SystemKeyPoster::isLockStroke(const SyntheticKeyEvent &event)
{
    // Masking with the four modifiers (0x1E0000) ignores other flag bits. Control and Command with
    // 0x10000 also set is 0x150000, which masks to 0x140000 and matches; with Shift added it masks
    // to 0x160000 and does not.
    return event.keyCode == kKeyQ && (event.flags & (kShift | kControl | kOption | kCommand)) == (kControl | kCommand);
}

quint32 SystemKeyPoster::steppedBrightness(qint64 brightness, qint64 maximum, bool down)
{
    // The maximum is the divisor and must be above zero. With 100 of 160, a step up goes from
    // 0.625 to 0.6875 and gives 110; with 5 of 160, a step down would fall below zero and is
    // clamped to 0.
    const double level = static_cast<double>(brightness) / static_cast<double>(maximum);
    const double next = std::clamp(level + (down ? -1.0 : 1.0) / 16.0, 0.0, 1.0);
    return static_cast<quint32>(std::lround(next * static_cast<double>(maximum)));
}

bool SystemKeyPoster::postKeyboardEvent(const SyntheticKeyEvent &event)
{
    if (!isLockStroke(event))
        return m_inner.postKeyboardEvent(event);
    if (event.down)
        SessionBackends::inBackground(m_backends, u"Lock"_s, [](SessionBackends &b) { return b.logind.lock(); });
    return true;
}

bool SystemKeyPoster::postSystemDefinedEvent(const SystemDefinedKeyEvent &event)
{
    // The key type sits in the upper half of the low 32 bits: 0x70A00 splits into type 7, mute,
    // and state 0xA00, down.
    const int keyType = static_cast<int>((event.data1 >> 16) & 0xFFFF);
    const bool down = (event.data1 & 0xFF00) == kKeyDownState;
    switch (keyType) {
    case mute:
        if (down)
            SessionBackends::inBackground(m_backends, u"Mute"_s, [](SessionBackends &b) {
                const PulseSound::Outcome outcome = b.sound.toggleOutputMute();
                return outcome.volume ? std::nullopt : std::optional<QString>(outcome.error);
            });
        return true;
    case brightnessUp:
    case brightnessDown:
        if (down)
            stepBrightness(keyType == brightnessDown);
        return true;
    case soundUp:
    case soundDown:
    case playPause:
    case nextTrack:
    case previousTrack:
        return true;
    default:
        return m_inner.postSystemDefinedEvent(event);
    }
}

void SystemKeyPoster::stepBrightness(bool down)
{
    // Checked on the calling thread so that a machine without a backlight gets its report without
    // a work item. The worker looks again, since the device may have gone by then.
    if (!m_backlight.device()) {
        if (m_backends->report)
            m_backends->report(u"Brightness change failed: no backlight device"_s);
        return;
    }
    // The level is read where it is set, one step at a time, so that quick presses each add their step.
    SessionBackends::inBackground(
        m_backends, u"Brightness change"_s, [backlight = m_backlight, down](SessionBackends &b) {
            // One lock for all posters, held until setBrightness returns, keeps each read together
            // with its write. Two quick steps up from 80 of 160 give 90 and then 100; without the
            // lock both could read 80 and set 90.
            static std::mutex steps;
            const std::lock_guard turn(steps);
            const std::optional<desktop::SysfsDisplayBrightness::Device> device = backlight.device();
            if (!device)
                return std::optional<QString>(u"no backlight device"_s);
            return b.logind.setBrightness(device->name, steppedBrightness(device->brightness, device->maximum, down));
        });
}

} // namespace tobrin::freedesktop

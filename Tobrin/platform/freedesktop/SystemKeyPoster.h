#pragma once

#include "Tobrin/platform/EventPoster.h"
#include "Tobrin/platform/desktop/SysfsDisplayBrightness.h"
#include "Tobrin/platform/freedesktop/SessionBackends.h"

#include <memory>

namespace tobrin::freedesktop {

// Carries out the special keys the program presses with this desktop's services, instead of synthesising keys
// no desktop here acts on reliably: mute through the sound server, brightness through the login manager for
// the backlight device, and the session lock stroke (Control-Command-Q) through the login manager. The sound
// and media keys are consumed: the scripts sent with them carry out the change, and a desktop that also acted
// on a synthesised key would change the volume twice or toggle playback back. Everything else goes to the
// inner poster. Main thread only.
class SystemKeyPoster : public EventPoster {
public:
    SystemKeyPoster(
        EventPoster &inner, std::shared_ptr<SessionBackends> backends, desktop::SysfsDisplayBrightness backlight);

    bool canCreateKeyboardEvents() const override { return m_inner.canCreateKeyboardEvents(); }
    bool postKeyboardEvent(const SyntheticKeyEvent &event) override;
    bool postSystemDefinedEvent(const SystemDefinedKeyEvent &event) override;
    bool canCreateMouseEvents() const override { return m_inner.canCreateMouseEvents(); }
    bool postMouseEvent(const SyntheticMouseEvent &event) override { return m_inner.postMouseEvent(event); }

    // Whether the stroke is the session lock: key 12 (Q) with exactly Control and Command.
    static bool isLockStroke(const SyntheticKeyEvent &event);
    // The raw backlight value one step up or down from the current one: 1/16 of the range, within 0 … maximum.
    static quint32 steppedBrightness(qint64 brightness, qint64 maximum, bool down);

private:
    void stepBrightness(bool down);

    EventPoster &m_inner;
    std::shared_ptr<SessionBackends> m_backends;
    // A copy: work items read it after this poster may be gone.
    desktop::SysfsDisplayBrightness m_backlight;
};

} // namespace tobrin::freedesktop

#pragma once

#include "Tobrin/platform/freedesktop/FailureReport.h"
#include "Tobrin/platform/freedesktop/LogindSession.h"
#include "Tobrin/platform/freedesktop/MprisPlayers.h"
#include "Tobrin/platform/freedesktop/PulseSound.h"
#include "Tobrin/platform/x11/X11DisplayPower.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tobrin::freedesktop {

// The desktop's own services that the program's requests are translated to, shared by the work items that
// call them: a work item keeps them alive even when it outlives the program's objects.
struct SessionBackends {
    LogindSession logind;
    PulseSound sound;
    MprisPlayers players;
    x11::X11DisplayPower displayPower;
    FailureReport report;
    // How long display sleep waits first, so that the release of the key that asked for it does not wake the
    // display at once.
    int displaySleepDelayMs = 500;

    // Runs the request on a worker thread and reports "<what> failed: <reason>" when it says why it failed.
    static void inBackground(const std::shared_ptr<SessionBackends> &backends, const QString &what,
        std::function<std::optional<QString>(SessionBackends &)> request);
};

} // namespace tobrin::freedesktop

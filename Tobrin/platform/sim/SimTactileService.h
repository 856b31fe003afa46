#pragma once

#include "Tobrin/platform/TactileService.h"
#include "Tobrin/platform/sim/SimTrace.h"

namespace tobrin::sim {

// Records each press and release of a studio key (kind "tactile": keyId, "press" with playSound, or "release"),
// then hands it on to the studio keyboard's own service when one is set.
class SimTactileService : public TactileService {
public:
    explicit SimTactileService(SimTrace &trace)
        : m_trace(trace)
    {
    }

    void triggerKeyPress(const QString &keyId, bool playSound) override;
    void releaseKey(const QString &keyId) override;

    // The service that also hears every press and release; none to stop.
    void setForward(TactileService *forward) { m_forward = forward; }

private:
    SimTrace &m_trace;
    TactileService *m_forward = nullptr;
};

} // namespace tobrin::sim

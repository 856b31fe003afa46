#pragma once

#include "Tobrin/platform/TactileService.h"
#include "Tobrin/platform/sim/SimTrace.h"

namespace tobrin::sim {

// Records each press and release of a studio key (kind "tactile": keyId, "press" with playSound, or "release").
class SimTactileService : public TactileService {
public:
    explicit SimTactileService(SimTrace &trace)
        : m_trace(trace)
    {
    }

    void triggerKeyPress(const QString &keyId, bool playSound) override;
    void releaseKey(const QString &keyId) override;

private:
    SimTrace &m_trace;
};

} // namespace tobrin::sim

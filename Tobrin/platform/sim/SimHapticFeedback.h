/*
 * Counts alignment taps and writes a trace line for each, so a test can check how many there were
 * or where they fell among other traced events.
 */
#pragma once

#include "Tobrin/platform/HapticFeedback.h"
#include "Tobrin/platform/sim/SimTrace.h"

namespace tobrin::sim {

// Records each tap (kind "feedback": type "haptic").
class SimHapticFeedback : public HapticFeedback {
public:
    explicit SimHapticFeedback(SimTrace &trace)
        : m_trace(trace)
    {
    }

    void performAlignmentTap() override
    {
        ++m_taps;
        m_trace.record(QStringLiteral("feedback"), { { QStringLiteral("type"), QStringLiteral("haptic") } });
    }

    int tapCount() const { return m_taps; }

private:
    SimTrace &m_trace;
    int m_taps = 0;
};

} // namespace tobrin::sim

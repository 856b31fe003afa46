#pragma once

#include "Tobrin/platform/Accessibility.h"

namespace tobrin::sim {

class SimTrace;

// The simulated Accessibility permission: tests decide whether the process is trusted. Each system prompt that
// would appear is recorded as trace kind "accessibilityPrompt".
class SimAccessibility : public Accessibility {
public:
    explicit SimAccessibility(SimTrace &trace);

    bool isTrusted() const override { return m_trusted; }
    bool isTrustedPrompting() override;

    void setTrusted(bool trusted) { m_trusted = trusted; }
    // Questions asked with the prompt option, and prompts the system showed for them.
    int promptRequests() const { return m_promptRequests; }
    int promptsShown() const { return m_promptsShown; }

private:
    SimTrace &m_trace;
    bool m_trusted = true;
    int m_promptRequests = 0;
    int m_promptsShown = 0;
};

} // namespace tobrin::sim

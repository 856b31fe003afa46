#include "Tobrin/platform/sim/SimAccessibility.h"

#include "Tobrin/platform/sim/SimTrace.h"

namespace tobrin::sim {

SimAccessibility::SimAccessibility(SimTrace &trace)
    : m_trace(trace)
{
}

bool SimAccessibility::isTrustedPrompting()
{
    ++m_promptRequests;
    // The system prompts only a process that is not trusted yet.
    if (!m_trusted) {
        ++m_promptsShown;
        m_trace.record(QStringLiteral("accessibilityPrompt"));
    }
    return m_trusted;
}

} // namespace tobrin::sim

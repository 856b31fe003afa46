#pragma once

#include "Tobrin/platform/ConsoleSink.h"
#include "Tobrin/platform/sim/SimTrace.h"

#include <QStringList>

namespace tobrin::sim {

// Standard output captured in memory and in the trace (kind "stdout").
class SimConsole : public ConsoleSink {
public:
    explicit SimConsole(SimTrace &trace)
        : m_trace(trace)
    {
    }

    void print(const QString &line) override
    {
        m_lines.append(line);
        m_trace.record(QStringLiteral("stdout"), { { QStringLiteral("text"), line } });
    }

    const QStringList &lines() const { return m_lines; }

private:
    SimTrace &m_trace;
    QStringList m_lines;
};

} // namespace tobrin::sim

/*
 * Collects timestamped entries in call order and shows each one to an optional observer as it
 * arrives.
 */
#include "Tobrin/platform/sim/SimTrace.h"

#include "Tobrin/platform/sim/SimClock.h"

namespace tobrin::sim {

QJsonObject TraceEntry::toJson() const
{
    QJsonObject out { { QStringLiteral("at"), at }, { QStringLiteral("kind"), kind } };
    // Inserted last, so a field named "at" or "kind" would replace the entry's own value; callers
    // must avoid those names.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

SimTrace::SimTrace(const SimClock &clock)
    : m_clock(clock)
{
}

void SimTrace::record(const QString &kind, QJsonObject fields)
{
    m_entries.append(TraceEntry { m_clock.virtualTime(), kind, std::move(fields) });
    // The observer gets a reference into the list, valid only until the list next changes, so it
    // must copy what it keeps.
    if (m_observer)
        m_observer(m_entries.constLast());
}

QList<TraceEntry> SimTrace::ofKind(const QString &kind) const
{
    QList<TraceEntry> out;
    for (const TraceEntry &e : m_entries) {
        if (e.kind == kind)
            out.append(e);
    }
    return out;
}

} // namespace tobrin::sim

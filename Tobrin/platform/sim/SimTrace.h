#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

namespace tobrin::sim {

class SimClock;

// One thing the program did to the simulated system, at a virtual time.
struct TraceEntry {
    double at = 0.0;
    QString kind;
    QJsonObject fields;

    // The entry as one JSON object: "at", "kind" and the fields.
    QJsonObject toJson() const;
};

// The ordered record of everything the program asked of the simulated system.
class SimTrace {
public:
    explicit SimTrace(const SimClock &clock);

    // Records an entry at the clock's current virtual time.
    void record(const QString &kind, QJsonObject fields = {});

    const QList<TraceEntry> &entries() const { return m_entries; }
    // The entries of one kind, in order.
    QList<TraceEntry> ofKind(const QString &kind) const;
    void clear() { m_entries.clear(); }

    // Called for each entry as it is recorded (the scenario runner prints them as they come).
    void setObserver(std::function<void(const TraceEntry &)> observer) { m_observer = std::move(observer); }

private:
    const SimClock &m_clock;
    QList<TraceEntry> m_entries;
    std::function<void(const TraceEntry &)> m_observer;
};

} // namespace tobrin::sim

#pragma once

#include "Tobrin/platform/Clock.h"

namespace tobrin::sim {

// Virtual time: starts at 0 and moves only when the scheduler advances it.
class SimClock : public Clock {
public:
    // Wall time and uptime at virtual time 0.
    explicit SimClock(
        QDateTime wallAtZero = QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC), double uptimeAtZero = 3600.0);

    QDateTime wallTime() const override;
    double uptime() const override;

    // Seconds since the simulation started.
    double virtualTime() const { return m_now; }
    void setUptimeAtZero(double seconds) { m_uptimeAtZero = seconds; }

private:
    friend class SimScheduler;
    void setVirtualTime(double t) { m_now = t; }

    QDateTime m_wallAtZero;
    double m_uptimeAtZero;
    double m_now = 0.0;
};

} // namespace tobrin::sim

/*
 * Derives wall time and uptime from one virtual time, so they advance together.
 */
#include "Tobrin/platform/sim/SimClock.h"

#include <cmath>

namespace tobrin::sim {

SimClock::SimClock(QDateTime wallAtZero, double uptimeAtZero)
    : m_wallAtZero(std::move(wallAtZero))
    , m_uptimeAtZero(uptimeAtZero)
{
}

QDateTime SimClock::wallTime() const
{
    // Rounds to whole milliseconds: 1.2346 seconds add 1235.
    return m_wallAtZero.addMSecs(static_cast<qint64>(std::llround(m_now * 1000.0)));
}

double SimClock::uptime() const { return m_uptimeAtZero + m_now; }

} // namespace tobrin::sim

#pragma once

#include "Tobrin/platform/Clock.h"

#include <QElapsedTimer>

namespace tobrin::desktop {

// The real clocks: the system's wall time and its monotonic clock.
class DesktopClock : public Clock {
public:
    QDateTime wallTime() const override { return QDateTime::currentDateTimeUtc(); }
    double uptime() const override;
};

} // namespace tobrin::desktop

#pragma once

#include <QDateTime>

namespace tobrin {

// Time as the program sees it. Code that decides takes its time from here, never from the system,
// so tests can run it in virtual time.
class Clock {
public:
    virtual ~Clock() = default;

    // The current wall-clock time, in UTC.
    virtual QDateTime wallTime() const = 0;

    // Seconds since the system started; never goes backwards. Cheap enough for every key event.
    virtual double uptime() const = 0;
};

} // namespace tobrin

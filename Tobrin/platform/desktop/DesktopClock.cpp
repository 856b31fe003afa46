#include "Tobrin/platform/desktop/DesktopClock.h"

#include <ctime>

namespace tobrin::desktop {

double DesktopClock::uptime() const
{
    // CLOCK_BOOTTIME counts from boot, including time asleep, as the system's uptime does.
    timespec ts {};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

} // namespace tobrin::desktop

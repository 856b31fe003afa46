// The least a resident program that takes F5 and types Control+B can do: a passive grab of F5, and on its press the
// keyboard given back, Control+B pressed through XTest inside a server grab, and let go 15 ms later from the poll's
// timeout. Plain Xlib and poll, no toolkit, no log: the floor under the real program's processor time per press.

#include "bench/helpers/KeyTakerFloorParts.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <poll.h>

using Clock = std::chrono::steady_clock;
using tobrin::bench::fakeKeys;

int main()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    const tobrin::bench::FloorKeys keys = tobrin::bench::grabF5(display);
    std::optional<Clock::time_point> releaseDue;
    for (;;) {
        while (XPending(display) > 0) {
            if (!tobrin::bench::readF5Press(display, keys))
                continue;
            // A press while the last stroke is down gives that stroke its key-up first.
            if (releaseDue)
                fakeKeys(display, keys, false);
            fakeKeys(display, keys, true);
            releaseDue = Clock::now() + std::chrono::milliseconds(15);
        }
        int timeout = -1;
        if (releaseDue) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*releaseDue - Clock::now());
            timeout = static_cast<int>(std::max<long long>(0, left.count()));
        }
        pollfd connection { ConnectionNumber(display), POLLIN, 0 };
        if (poll(&connection, 1, timeout) == 0 && releaseDue) {
            fakeKeys(display, keys, false);
            releaseDue.reset();
        }
    }
}

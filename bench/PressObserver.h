#pragma once

// The observer of the benchmarks that press F5 for a taker run as a process of its own: its window notes the keys
// it gets, and each press is timed until the Control+B that F5 is bound to arrives there.

#include "bench/ObserverWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <chrono>
#include <functional>
#include <optional>

namespace tobrin::bench {

class PressObserver : public ObserverWindow {
public:
    // A press that brings nothing by then brought nothing at all.
    static constexpr std::chrono::seconds kGiveUp { 3 };

    explicit PressObserver(const char *title)
        : ObserverWindow(title, 100, 100, 400, 300)
    {
    }

    // One press and release of F5; the time until Control+B arrives in the window, or none. Unless the earlier
    // keys are kept, a shortcut that an earlier press brought late is dropped first.
    std::optional<Clock::duration> press(Clock::duration giveUp = kGiveUp, bool keepEarlier = false)
    {
        return tap(XK_F5, giveUp, keepEarlier, [](const XKeyEvent &key) {
            return XLookupKeysym(const_cast<XKeyEvent *>(&key), 0) == XK_b && (key.state & ControlMask) != 0;
        });
    }
    // One press and release of "a"; the time until its press arrives in the window, or none.
    std::optional<Clock::duration> tapUnbound()
    {
        return tap(XK_a, kGiveUp, false,
            [](const XKeyEvent &key) { return XLookupKeysym(const_cast<XKeyEvent *>(&key), 0) == XK_a; });
    }

private:
    std::optional<Clock::duration> tap(
        KeySym keysym, Clock::duration giveUp, bool keepEarlier, const std::function<bool(const XKeyEvent &)> &isResult)
    {
        if (!keepEarlier)
            drain();
        return timedTap(
            keysym, giveUp, [&](const XEvent &event) { return event.type == KeyPress && isResult(event.xkey); });
    }
};

} // namespace tobrin::bench

#pragma once

#include <cstdint>
#include <functional>

namespace tobrin {

// Where and when work runs: the main loop, timers, a background pool and the serial log queue.
// Every callback except background and log work runs on the main thread.
class Scheduler {
public:
    using Task = std::function<void()>;
    using TimerId = std::uint64_t;

    virtual ~Scheduler() = default;

    // Runs the task on a later turn of the main loop. Safe to call from any thread.
    virtual void nextTurn(Task task) = 0;

    // Runs the task once on the main thread after the delay; the id cancels it.
    virtual TimerId after(double seconds, Task task) = 0;

    // Runs the task on the main thread every interval until cancelled.
    virtual TimerId every(double seconds, Task task) = 0;

    // Cancels a timer; unknown or finished ids are ignored.
    virtual void cancel(TimerId id) = 0;

    // Runs the task off the main thread, for work that may block (child processes, scripts).
    virtual void background(Task task) = 0;
};

} // namespace tobrin

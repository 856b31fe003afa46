#pragma once

#include "Tobrin/platform/Scheduler.h"
#include "Tobrin/platform/sim/SimClock.h"

#include <map>
#include <tuple>

namespace tobrin::sim {

// Runs every task in virtual time on the calling thread. Background and log work run like timers due
// now, with a flag telling that they are off the main thread, so tests can check where work ran.
class SimScheduler : public Scheduler {
public:
    explicit SimScheduler(SimClock &clock);

    void nextTurn(Task task) override;
    TimerId after(double seconds, Task task) override;
    TimerId every(double seconds, Task task) override;
    void cancel(TimerId id) override;
    void background(Task task) override;

    // Moves virtual time forward to t, running every task due on the way in time order
    // (ties in the order they were scheduled). Tasks may schedule more tasks.
    void advanceTo(double t);
    void advanceBy(double seconds) { advanceTo(m_clock.virtualTime() + seconds); }
    // Runs what is due now without moving time.
    void runDue() { advanceTo(m_clock.virtualTime()); }

    // True while a background or log-queue task runs.
    bool isOffMainThread() const { return m_offMain; }
    // Timers and turns still waiting.
    std::size_t pendingCount() const { return m_queue.size(); }

private:
    enum class Where { Main, Background };
    struct Entry {
        Task task;
        double interval = 0.0; // repeating when above 0
        TimerId id = 0;
        Where where = Where::Main;
    };
    TimerId schedule(double due, Entry entry);

    SimClock &m_clock;
    // Keyed by due time, then by a sequence number that keeps ties in order.
    std::map<std::tuple<double, std::uint64_t>, Entry> m_queue;
    std::uint64_t m_sequence = 0;
    TimerId m_nextId = 1;
    bool m_offMain = false;
};

} // namespace tobrin::sim

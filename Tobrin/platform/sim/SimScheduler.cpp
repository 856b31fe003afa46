/*
 * Keeps tasks in a map ordered by due time and runs them only when advanceTo() is called, on the
 * caller's thread. Immediate, delayed, repeating and background work share this one queue and
 * differ only in due time, interval and thread flag.
 */
#include "Tobrin/platform/sim/SimScheduler.h"

#include <algorithm>

namespace tobrin::sim {

SimScheduler::SimScheduler(SimClock &clock)
    : m_clock(clock)
{
}

Scheduler::TimerId SimScheduler::schedule(double due, Entry entry)
{
    // The id stays with a repeating timer for its whole life, while the sequence number is new at
    // each queueing.
    entry.id = m_nextId++;
    const TimerId id = entry.id;
    m_queue.emplace(std::make_tuple(due, m_sequence++), std::move(entry));
    return id;
}

void SimScheduler::nextTurn(Task task) { schedule(m_clock.virtualTime(), Entry { std::move(task) }); }

Scheduler::TimerId SimScheduler::after(double seconds, Task task)
{
    return schedule(m_clock.virtualTime() + std::max(0.0, seconds), Entry { std::move(task) });
}

Scheduler::TimerId SimScheduler::every(double seconds, Task task)
{
    // A zero interval would never let time move on.
    const double interval = std::max(seconds, 0.001);
    return schedule(m_clock.virtualTime() + interval, Entry { std::move(task), interval });
}

void SimScheduler::cancel(TimerId id)
{
    // The map is ordered by time, so finding an id takes a scan. A one-shot task that is already
    // running has left the queue, and cancelling it does nothing.
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        if (it->second.id == id) {
            m_queue.erase(it);
            return;
        }
    }
}

void SimScheduler::background(Task task)
{
    schedule(m_clock.virtualTime(), Entry { std::move(task), 0.0, 0, Where::Background });
}

void SimScheduler::advanceTo(double t)
{
    while (!m_queue.empty()) {
        auto first = m_queue.begin();
        const double due = std::get<0>(first->first);
        if (due > t)
            break;
        // Taken out of the map before it runs, so the task can schedule or cancel freely without
        // touching an entry in use.
        Entry entry = std::move(first->second);
        m_queue.erase(first);
        // The task sees its own due time as the current time; the maximum keeps the clock from
        // going back.
        m_clock.setVirtualTime(std::max(due, m_clock.virtualTime()));
        if (entry.interval > 0.0) {
            // Re-arm under the same id before running, so the task may cancel itself.
            Entry again { entry.task, entry.interval, entry.id, entry.where };
            // Counted from the due time, which keeps the rhythm steady: an interval of 0.5 started
            // at 0 and advanced to 1.2 runs at 0.5 and 1.0, then waits for 1.5.
            m_queue.emplace(std::make_tuple(due + entry.interval, m_sequence++), std::move(again));
        }
        m_offMain = entry.where != Where::Main;
        entry.task();
        m_offMain = false;
    }
    m_clock.setVirtualTime(std::max(t, m_clock.virtualTime()));
}

} // namespace tobrin::sim

#pragma once

#include "Tobrin/platform/Scheduler.h"

#include <memory>

namespace tobrin {

// One task run on the loop's next turn however often it is asked for before then: what a burst of key presses
// leaves to do is done once. A turn that comes after the owner is gone runs nothing. Main thread only.
class CoalescedTurn {
public:
    CoalescedTurn(Scheduler &scheduler, Scheduler::Task task);
    // Runs nothing: an owner that must not lose the work calls flush() first.
    ~CoalescedTurn();

    CoalescedTurn(const CoalescedTurn &) = delete;
    CoalescedTurn &operator=(const CoalescedTurn &) = delete;

    // Runs the task on the next turn, unless that turn is asked for already.
    void request();
    // Runs the task now when a turn is asked for; the turn then runs nothing.
    void flush();
    bool isPending() const { return m_state->pending; }

private:
    struct State {
        Scheduler::Task task;
        bool pending = false;
    };

    Scheduler &m_scheduler;
    std::shared_ptr<State> m_state;
};

} // namespace tobrin

/*
 * Folds repeated requests into one run through a pending flag, kept in shared state that queued
 * turns reach weakly.
 */
#include "Tobrin/platform/CoalescedTurn.h"

#include <utility>

namespace tobrin {

CoalescedTurn::CoalescedTurn(Scheduler &scheduler, Scheduler::Task task)
    : m_scheduler(scheduler)
    , m_state(std::make_shared<State>(State { std::move(task) }))
{
}

CoalescedTurn::~CoalescedTurn() = default;

void CoalescedTurn::request()
{
    if (std::exchange(m_state->pending, true))
        return;
    m_scheduler.nextTurn([weak = std::weak_ptr<State>(m_state)] {
        // Keeps the task alive while it runs, even if it destroys the owner.
        const std::shared_ptr<State> state = weak.lock();
        if (state && std::exchange(state->pending, false))
            state->task();
    });
}

void CoalescedTurn::flush()
{
    // Cleared first, so a request made inside the task queues another turn.
    if (std::exchange(m_state->pending, false))
        m_state->task();
}

} // namespace tobrin

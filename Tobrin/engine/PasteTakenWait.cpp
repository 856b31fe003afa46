#include "Tobrin/engine/PasteTakenWait.h"

#include <utility>

namespace tobrin {

PasteTakenWait::PasteTakenWait(Pasteboard &pasteboard, Scheduler &scheduler)
    : m_pasteboard(pasteboard)
    , m_scheduler(scheduler)
{
    m_observer = m_pasteboard.addTakenObserver([this](PasteboardSelection selection) { taken(selection); });
}

PasteTakenWait::~PasteTakenWait()
{
    cancel();
    m_pasteboard.removeTakenObserver(m_observer);
}

void PasteTakenWait::start(PasteboardSelection selection, std::function<void()> then)
{
    cancel();
    m_selection = selection;
    m_taken = false;
    m_then = std::move(then);
    m_timer = m_scheduler.after(m_pasteboard.tellsWhenTaken() ? kBound : kUntoldDelay, [this] { end(); });
}

bool PasteTakenWait::cancel()
{
    if (m_timer == 0)
        return false;
    m_scheduler.cancel(std::exchange(m_timer, 0));
    m_then = nullptr;
    return true;
}

void PasteTakenWait::taken(PasteboardSelection selection)
{
    if (m_timer == 0 || m_taken || selection != m_selection)
        return;
    // The grace counts from the first taking: a program that reads the selection again and again (a clipboard
    // manager polling it) must not hold the user's copy away.
    m_taken = true;
    m_scheduler.cancel(m_timer);
    m_timer = m_scheduler.after(kGrace, [this] { end(); });
}

void PasteTakenWait::end()
{
    m_timer = 0;
    // `then` may start the next wait.
    const std::function<void()> then = std::exchange(m_then, nullptr);
    if (then)
        then();
}

} // namespace tobrin

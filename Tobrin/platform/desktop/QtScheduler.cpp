/*
 * Runs tasks later on this object's event loop, or at once on the global thread pool. Starting a
 * timer fills two tables: one leads from the loop's timer id to the task, for timerEvent(), the
 * other from the handed-out id to the loop's, for cancel(). Both must change together.
 */
#include "Tobrin/platform/desktop/QtScheduler.h"

#include <QMetaObject>
#include <QTimerEvent>

#include <cmath>

namespace tobrin::desktop {

QtScheduler::QtScheduler(QObject *parent)
    : QObject(parent)
{
}

QtScheduler::~QtScheduler() = default;

void QtScheduler::nextTurn(Task task) { QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection); }

Scheduler::TimerId QtScheduler::after(double seconds, Task task) { return start(seconds, false, std::move(task)); }

Scheduler::TimerId QtScheduler::every(double seconds, Task task) { return start(seconds, true, std::move(task)); }

Scheduler::TimerId QtScheduler::start(double seconds, bool repeating, Task task)
{
    // Rounded to whole milliseconds: 0.0166 s becomes 17, and a negative delay becomes 0.
    const int interval = static_cast<int>(std::lround(std::max(0.0, seconds) * 1000.0));
    const int loopTimer = startTimer(interval, Qt::PreciseTimer);
    // Qt returns 0 when no timer could be started. The task is then dropped, and 0 cannot be
    // mistaken for a real id because m_nextId starts at 1.
    if (loopTimer == 0)
        return 0;
    const TimerId id = m_nextId++;
    m_timers.insert(loopTimer, Timer { id, repeating, std::move(task) });
    m_loopTimers.insert(id, loopTimer);
    return id;
}

void QtScheduler::timerEvent(QTimerEvent *event)
{
    const auto found = m_timers.constFind(event->timerId());
    if (found == m_timers.cend())
        return;
    // A copy: the task may cancel its own timer or start others.
    const Task task = found->task;
    if (!found->repeating)
        cancel(found->id); // forget it before running, so the task may start a new one
    // Only the copy is used here, since cancel() may have erased the entry that `found` points to.
    task();
}

void QtScheduler::cancel(TimerId id)
{
    const auto found = m_loopTimers.constFind(id);
    if (found == m_loopTimers.cend())
        return;
    // Read before the erase, which invalidates `found`.
    const int loopTimer = *found;
    m_loopTimers.erase(found);
    m_timers.remove(loopTimer);
    killTimer(loopTimer);
}

void QtScheduler::background(Task task) { QThreadPool::globalInstance()->start(std::move(task)); }

} // namespace tobrin::desktop

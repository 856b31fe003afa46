#include "Tobrin/platform/desktop/QtScheduler.h"

#include <QMetaObject>
#include <QTimer>

#include <cmath>

namespace tobrin::desktop {

QtScheduler::QtScheduler(QObject *parent)
    : QObject(parent)
{
    m_logPool.setMaxThreadCount(1); // one thread keeps log lines in order
}

QtScheduler::~QtScheduler() { m_logPool.waitForDone(); }

void QtScheduler::nextTurn(Task task) { QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection); }

Scheduler::TimerId QtScheduler::after(double seconds, Task task) { return start(seconds, false, std::move(task)); }

Scheduler::TimerId QtScheduler::every(double seconds, Task task) { return start(seconds, true, std::move(task)); }

Scheduler::TimerId QtScheduler::start(double seconds, bool repeating, Task task)
{
    const TimerId id = m_nextId++;
    auto *timer = new QTimer(this);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(!repeating);
    timer->setInterval(static_cast<int>(std::lround(std::max(0.0, seconds) * 1000.0)));
    connect(timer, &QTimer::timeout, this, [this, id, repeating, task = std::move(task)] {
        if (!repeating)
            cancel(id); // forget it before running, so the task may start a new one
        task();
    });
    m_timers.insert(id, timer);
    timer->start();
    return id;
}

void QtScheduler::cancel(TimerId id)
{
    if (QTimer *timer = m_timers.take(id)) {
        timer->stop();
        timer->deleteLater();
    }
}

void QtScheduler::background(Task task) { QThreadPool::globalInstance()->start(std::move(task)); }

void QtScheduler::logQueue(Task task) { m_logPool.start(std::move(task)); }

} // namespace tobrin::desktop

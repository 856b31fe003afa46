#pragma once

#include "Tobrin/platform/Scheduler.h"

#include <QHash>
#include <QObject>
#include <QThreadPool>

namespace tobrin::desktop {

// Timers on the Qt main loop, background work on the global thread pool, log writes on a pool of one. A timer is
// the loop's own timer of this object, so that starting and cancelling one (a key press does both) allocates no
// object and posts nothing to the loop.
class QtScheduler : public QObject, public Scheduler {
    Q_OBJECT
public:
    explicit QtScheduler(QObject *parent = nullptr);
    ~QtScheduler() override;

    void nextTurn(Task task) override;
    TimerId after(double seconds, Task task) override;
    TimerId every(double seconds, Task task) override;
    void cancel(TimerId id) override;
    void background(Task task) override;

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    struct Timer {
        TimerId id;
        bool repeating;
        Task task;
    };
    TimerId start(double seconds, bool repeating, Task task);

    // By the loop's timer id; the ids handed out are never reused, unlike the loop's.
    QHash<int, Timer> m_timers;
    QHash<TimerId, int> m_loopTimers;
    TimerId m_nextId = 1;
};

} // namespace tobrin::desktop

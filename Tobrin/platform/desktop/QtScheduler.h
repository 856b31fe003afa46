#pragma once

#include "Tobrin/platform/Scheduler.h"

#include <QHash>
#include <QObject>
#include <QThreadPool>

class QTimer;

namespace tobrin::desktop {

// Timers on the Qt main loop, background work on the global thread pool, log writes on a pool of one.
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
    void logQueue(Task task) override;

private:
    TimerId start(double seconds, bool repeating, Task task);

    QHash<TimerId, QTimer *> m_timers;
    TimerId m_nextId = 1;
    QThreadPool m_logPool;
};

} // namespace tobrin::desktop

#pragma once

// The processor time of a process started from outside, read while it runs.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <time.h>
#include <unistd.h>

namespace tobrin::bench {

// Processor time of a process in milliseconds: its own, and with its waited-for children.
struct ProcessorTime {
    double own = 0;
    double withChildren = 0;
};

inline std::optional<ProcessorTime> processorTime(qint64 pid)
{
    QFile file(QStringLiteral("/proc/") + QString::number(pid) + QStringLiteral("/stat"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.readAll();
    // The fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 15)
        return std::nullopt;
    const double tick = 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    const double utime = fields[11].toDouble(), stime = fields[12].toDouble();
    const double cutime = fields[13].toDouble(), cstime = fields[14].toDouble();
    // The stat file counts in ticks of 10 ms: a round of presses that costs 25 ms reads as 20 or 30. The process's
    // processor clock counts the same time in nanoseconds, the threads that ended included.
    double own = (utime + stime) * tick;
    clockid_t clock {};
    timespec spent {};
    if (clock_getcpuclockid(static_cast<pid_t>(pid), &clock) == 0 && clock_gettime(clock, &spent) == 0)
        own = static_cast<double>(spent.tv_sec) * 1000.0 + static_cast<double>(spent.tv_nsec) / 1e6;
    return ProcessorTime { own, own + (cutime + cstime) * tick };
}

// The processor time each thread of a process has spent so far, in nanoseconds by thread id, from the first field of
// /proc/PID/task/TID/schedstat. A thread that ended is gone from it, and its time with it.
inline std::map<qint64, qint64> threadProcessorTimes(qint64 pid)
{
    std::map<qint64, qint64> times;
    const QString tasks = QStringLiteral("/proc/") + QString::number(pid) + QStringLiteral("/task");
    for (const QString &thread : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks + u'/' + thread + QStringLiteral("/schedstat"));
        if (!file.open(QIODevice::ReadOnly))
            continue; // ended meanwhile
        bool read = false;
        const qint64 spent = file.readAll().split(' ').value(0).toLongLong(&read);
        if (read)
            times[thread.toLongLong()] = spent;
    }
    return times;
}

// The processor time in milliseconds the threads of two readings spent between them: a thread started meanwhile
// counts whole, one that ended meanwhile not at all.
inline double threadsSpent(const std::map<qint64, qint64> &before, const std::map<qint64, qint64> &after)
{
    qint64 spent = 0;
    for (const auto &[thread, time] : after) {
        const auto earlier = before.find(thread);
        spent += time - (earlier == before.end() ? 0 : earlier->second);
    }
    return static_cast<double>(spent) / 1e6;
}

} // namespace tobrin::bench

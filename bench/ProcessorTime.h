#pragma once

// The processor time of a process started from outside, read while it runs.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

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

} // namespace tobrin::bench

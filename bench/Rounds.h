#pragma once

// What the benchmarks that time whole programs from outside share: interleaved rounds, the machine's load beside
// the figures, and percentiles of the samples.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tobrin::bench {

// The 1, 5 and 15 minute load averages, as /proc/loadavg gives them.
inline QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(u' ', 0, 2)
                                          : QStringLiteral("?");
}

inline double milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The p-th fraction of the samples (0.5: the median, 1: the worst), between neighbours where it falls between.
inline double percentile(std::vector<double> samples, double p)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const double at = p * static_cast<double>(samples.size() - 1);
    const auto below = static_cast<std::size_t>(at);
    const std::size_t above = std::min(below + 1, samples.size() - 1);
    return samples[below] + (samples[above] - samples[below]) * (at - static_cast<double>(below));
}

// TOBRIN_BENCH_ROUNDS, or the fallback when it is unset.
inline int roundsFromEnvironment(int fallback)
{
    const int rounds = qEnvironmentVariableIntValue("TOBRIN_BENCH_ROUNDS");
    return rounds > 0 ? rounds : fallback;
}

using Kind = std::pair<std::string, std::function<void(benchmark::State &)>>;

// Registers every kind once a round, round by round, so that a change of the machine's load falls on all of them
// alike; the load at the start of each round is added to roundLoads.
inline void registerRounds(
    int rounds, const std::vector<Kind> &kinds, benchmark::TimeUnit unit, std::vector<QString> &roundLoads)
{
    for (int round = 1; round <= rounds; ++round) {
        for (const auto &[name, run] : kinds) {
            const std::string label = name + "/round" + std::to_string(round);
            benchmark::RegisterBenchmark(label.c_str(),
                [run = run, round, &roundLoads](benchmark::State &state) {
                    if (roundLoads.size() < static_cast<std::size_t>(round))
                        roundLoads.push_back(loadAverage());
                    run(state);
                })
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(unit);
        }
    }
}

} // namespace tobrin::bench

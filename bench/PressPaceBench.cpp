// The processor time a bound key press costs the real `tobrin` program at the pace a person presses, read from
// outside on a real X server, beside the minimal Qt program that takes F5 and types Control+B. This process is the
// observer: it plays the keyboard through XTest and owns the focused window. The takers run as processes of their
// own, each in a home of its own and started afresh in each round, interleaved within each round:
//   - tobrin: the real program in the background (tray only), F5 bound to the keyboard shortcut Command+B (Command
//     is Control here) in the global profile;
//   - earlier: an earlier build of the program, when TOBRIN_BENCH_EARLIER names one, so that a change is measured
//     under the same load;
//   - floor/qtMinimalTaker: the same job on the toolkit's main loop (QGuiApplication, no window), the floor a Qt
//     program sets.
// A round waits until a press of F5 brings Control+B into the observer's window, presses 5 times more to warm up and
// settles, then presses F5 60 times 0.25 s apart, each press waited for until its Control+B arrives. The taker's
// processor time over those presses is read twice: summed over its threads from /proc/PID/task/*/schedstat, which
// misses a thread that both started and ended meanwhile, and from the process's processor clock, which counts it.
// The goal: the program's processor time per press at most 1.25 times the Qt floor's. Run it as
//   scripts/with-x-display build/ci/bench/PressPaceBench
// TOBRIN_BENCH_ROUNDS sets the number of rounds (3 unless set); TOBRIN_BENCH_PROGRAM names another build of the
// program to time in place of this build's.

#include "bench/ProcessorTime.h"
#include "bench/Rounds.h"

#include <QCoreApplication>
#include <QString>

#include <benchmark/benchmark.h>

// After Qt: Xlib defines names that Qt uses.
#include "bench/KeyTakers.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

using tobrin::bench::loadAverage;
using tobrin::bench::milliseconds;
using tobrin::bench::percentile;
using tobrin::bench::PressObserver;
using tobrin::bench::Program;
using tobrin::bench::QtMinimalTaker;
using tobrin::bench::Taker;

namespace {

constexpr int kWarmPresses = 5;
constexpr int kPresses = 60;
// A person's pace; the program also takes presses of one key closer than 0.18 s as one press.
constexpr auto kBetweenPresses = 250ms;
constexpr auto kStartUp = 15s;
// How often F5 is pressed while waiting for a taker to start.
constexpr auto kStartProbe = 10ms;
// Long enough for the shortcuts of the start-up presses to have come and the warm presses' work to be done.
constexpr auto kSettle = 600ms;
constexpr double kGoal = 1.25;
constexpr char kFloor[] = "floor/qtMinimalTaker";

// What one taker gave over all rounds.
struct Collected {
    std::vector<double> pressToResult;
    // Processor time per press of each round, the larger of the two readings.
    std::vector<double> roundCpuPerPress;
    double threadsCpu = 0, processCpu = 0;
    int presses = 0;

    double threadsPerPress() const { return presses > 0 ? threadsCpu / presses : 0; }
    double processPerPress() const { return presses > 0 ? processCpu / presses : 0; }
    double cpuPerPress() const { return std::max(threadsPerPress(), processPerPress()); }
};

std::vector<std::string> g_order;
std::map<std::string, Collected> g_results;
std::vector<QString> g_roundLoads;

void skip(benchmark::State &state, const QString &why)
{
    const std::string text = why.toStdString();
    state.SkipWithError(text.c_str());
}

void oneRound(benchmark::State &state, const std::string &name, const std::function<std::unique_ptr<Taker>()> &make)
{
    PressObserver observer("press-pace observer");
    if (!observer.isOpen())
        return skip(state, u"no X server (run through scripts/with-x-display)"_s);
    const std::unique_ptr<Taker> taker = make();
    const auto started = SteadyClock::now();
    if (const std::optional<QString> why = taker->start())
        return skip(state, *why);
    // Ready once a press comes through; the program may show or hide windows while it starts.
    bool ready = false;
    observer.focus();
    while (!ready && SteadyClock::now() - started < kStartUp)
        ready = taker->isRunning() && observer.press(kStartProbe, true).has_value();
    if (!ready)
        return skip(state, u"the taker never sent the shortcut"_s);
    // Apart from the start-up presses, or the program takes the first as one of them.
    std::this_thread::sleep_for(kBetweenPresses);
    for (int i = 0; i < kWarmPresses; ++i) {
        if (!observer.press())
            return skip(state, u"a warm press brought no shortcut; the taker's last notes:\n"_s + taker->lastNotes());
        std::this_thread::sleep_for(kBetweenPresses);
    }
    observer.focus();
    std::this_thread::sleep_for(kSettle);

    Collected &collected = g_results[name];
    const qint64 pid = taker->processId();
    for (auto _ : state) {
        std::vector<double> samples;
        const auto threadsBefore = tobrin::bench::threadProcessorTimes(pid);
        const std::optional<tobrin::bench::ProcessorTime> processBefore = tobrin::bench::processorTime(pid);
        const auto phaseStart = SteadyClock::now();
        for (int i = 0; i < kPresses; ++i) {
            const std::optional<SteadyClock::duration> took = observer.press();
            if (!took) {
                return skip(state,
                    u"press %1 of %2 brought no shortcut; the taker's last notes:\n"_s.arg(i + 1).arg(kPresses)
                        + taker->lastNotes());
            }
            samples.push_back(milliseconds(*took));
            // Pressed on the beat, whatever the last press took, so that every taker gets the same span.
            std::this_thread::sleep_until(phaseStart + (i + 1) * kBetweenPresses);
        }
        const auto threadsAfter = tobrin::bench::threadProcessorTimes(pid);
        const std::optional<tobrin::bench::ProcessorTime> processAfter = tobrin::bench::processorTime(pid);
        if (threadsBefore.empty() || threadsAfter.empty() || !processBefore || !processAfter)
            return skip(state, u"the taker's processor time cannot be read"_s);
        const double threads = tobrin::bench::threadsSpent(threadsBefore, threadsAfter);
        const double process = processAfter->own - processBefore->own;
        collected.pressToResult.insert(collected.pressToResult.end(), samples.begin(), samples.end());
        collected.threadsCpu += threads;
        collected.processCpu += process;
        collected.presses += kPresses;
        collected.roundCpuPerPress.push_back(std::max(threads, process) / kPresses);
        state.SetIterationTime(std::chrono::duration<double>(SteadyClock::now() - phaseStart).count());
        state.counters["median_ms"] = percentile(samples, 0.5);
        state.counters["threads_cpu_ms_per_press"] = threads / kPresses;
        state.counters["process_cpu_ms_per_press"] = process / kPresses;
    }
}

void printSummary(const QString &loadBefore)
{
    std::printf("\nprogram timed: %s\n", qPrintable(Program::programPath()));
    if (const QString earlier = qEnvironmentVariable("TOBRIN_BENCH_EARLIER"); !earlier.isEmpty())
        std::printf("earlier build timed beside it: %s\n", qPrintable(earlier));
    std::printf("\nload average (1, 5, 15 min): %s before, %s after; per round:", qPrintable(loadBefore),
        qPrintable(loadAverage()));
    for (const QString &load : g_roundLoads)
        std::printf(" %s", qPrintable(load.section(u' ', 0, 0)));
    std::printf("\n\nbound F5 -> Control+B, %d presses a round 0.25 s apart: press to result (ms) and processor time "
                "per press (ms)\n",
        kPresses);
    const double floorCpu = g_results.count(kFloor) ? g_results[kFloor].cpuPerPress() : 0;
    std::printf("%-22s %7s %8s %7s %9s %9s %9s %7s  %s\n", "taker", "presses", "median", "p95", "threads", "process",
        "cpu", "÷qt", "cpu per round");
    for (const std::string &name : g_order) {
        const Collected &c = g_results[name];
        if (c.presses == 0) {
            std::printf("%-22s no round completed\n", name.c_str());
            continue;
        }
        std::string rounds;
        for (const double cpu : c.roundCpuPerPress)
            rounds += (rounds.empty() ? "" : " ") + QString::number(cpu, 'f', 3).toStdString();
        std::printf("%-22s %7d %8.2f %7.2f %9.3f %9.3f %9.3f %7.2f  %s\n", name.c_str(), c.presses,
            percentile(c.pressToResult, 0.5), percentile(c.pressToResult, 0.95), c.threadsPerPress(),
            c.processPerPress(), c.cpuPerPress(), floorCpu > 0 ? c.cpuPerPress() / floorCpu : 0.0, rounds.c_str());
    }
    std::printf("\nthreads: the sum over the taker's threads (schedstat), which misses a thread that started and ended "
                "during the presses;\nprocess: its processor clock, which counts such a thread; cpu: the larger, "
                "which ÷qt divides by the Qt floor's.\n");
    const bool measured = floorCpu > 0 && g_results.count("tobrin") && g_results["tobrin"].presses > 0;
    const double ratio = measured ? g_results["tobrin"].cpuPerPress() / floorCpu : 0;
    std::printf("goal: tobrin ≤ %.2f × the Qt floor: %s\n", kGoal,
        measured ? qPrintable(u"%1 ×, %2"_s.arg(ratio, 0, 'f', 2).arg(ratio <= kGoal ? u"met"_s : u"not met"_s))
                 : "not measured");
}

void registerTakers(int rounds)
{
    std::vector<std::pair<std::string, std::function<std::unique_ptr<Taker>()>>> takers
        = { { "tobrin", [] { return std::make_unique<Program>(0); } } };
    if (const QString earlier = qEnvironmentVariable("TOBRIN_BENCH_EARLIER"); !earlier.isEmpty())
        takers.push_back({ "earlier", [earlier] { return std::make_unique<Program>(0, false, earlier); } });
    takers.push_back({ kFloor, [] { return std::make_unique<QtMinimalTaker>(); } });
    std::vector<tobrin::bench::Kind> kinds;
    for (const auto &[name, make] : takers) {
        g_order.push_back(name);
        kinds.push_back({ name, [name = name, make = make](benchmark::State &state) { oneRound(state, name, make); } });
    }
    tobrin::bench::registerRounds(rounds, kinds, benchmark::kMillisecond, g_roundLoads);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString loadBefore = loadAverage();
    registerTakers(tobrin::bench::roundsFromEnvironment(3));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary(loadBefore);
    return 0;
}

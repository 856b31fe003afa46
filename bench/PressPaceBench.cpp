// The processor time a bound key press costs the real `tobrin` program at the pace a person presses, read from
// outside on a real X server, beside the minimal Qt program that takes F5 and types Control+B. The shortcut is typed
// into a real terminal (xterm) that has the focus, as a person's would be; this process plays the keyboard through
// XTest and reads what the terminal gets (TerminalObserver.h). The takers run as processes of their own, each in a
// home of its own and started afresh in each round, interleaved within each round:
//   - tobrin: the real program in the background (tray only, started with --startup, its studio window never
//     shown), F5 bound to the keyboard shortcut Command+B (Command is Control here) in the global profile;
//   - tobrin/studioClosed: the same program started as a user starts it, its studio window shown and then closed
//     through the window manager, as the title bar's button does, before the presses;
//   - tobrin/heavyUser: the program in the background for a heavy user, whose usage file holds 65 actions' counts
//     (more than a page);
//   - earlier, earlier/studioClosed: an earlier build of the program in both states, when TOBRIN_BENCH_EARLIER names
//     one, so that a change is measured under the same load;
//   - floor/qtMinimalTaker: the same job on the toolkit's main loop (QGuiApplication, no window), following F5
//     until its release as the program does (XInput2's raw key releases, listened to from the press until F5's):
//     the floor a Qt program that keeps the program's rule sets.
// A round waits until a press of F5 brings Control+B into the terminal, presses 5 times more to warm up and settles,
// then presses F5 60 times 0.25 s apart, each held 6 ms as `xdotool key` holds a key and waited for until its
// Control+B comes out of the terminal; a press merely late on a loaded machine is waited for, and the next one
// keeps the pace after it. The taker's processor time over those presses is read twice: summed over its threads from
// /proc/PID/task/*/schedstat, which misses a thread that both started and ended meanwhile, and from the process's
// processor clock, which counts it.
// The goal: the program's processor time per press at most 1.25 times the Qt floor's of the same rounds, in both
// states; and a heavy user's press at most 1.15 times a light user's (tobrin). Run it as
//   scripts/with-x-display build/ci/bench/PressPaceBench
// TOBRIN_BENCH_ROUNDS sets the number of rounds (3 unless set); TOBRIN_BENCH_PROGRAM names another build of the
// program to time in place of this build's; TOBRIN_BENCH_EARLIER runs an earlier build beside it.

#include "Tobrin/model/KeyAction.h"
#include "bench/ProcessorTime.h"
#include "bench/Rounds.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <benchmark/benchmark.h>

// After Qt: Xlib defines names that Qt uses.
#include "bench/KeyTakers.h"
#include "bench/StudioDesktop.h"
#include "bench/TerminalObserver.h"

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
using tobrin::bench::Program;
using tobrin::bench::QtMinimalTaker;
using tobrin::bench::Taker;
using tobrin::bench::TerminalObserver;

namespace {

constexpr int kWarmPresses = 5;
constexpr int kPresses = 60;
// A person's pace; the program also takes presses of one key closer than 0.18 s as one press.
constexpr auto kBetweenPresses = 250ms;
// Waits a loaded machine needs (a load of 70 on 8 cores makes seconds of milliseconds): a press, the start and the
// studio window's showing and closing given up only after this long are lost, not late.
constexpr auto kPressPatience = 60s;
constexpr auto kStartUp = 120s;
constexpr auto kStudioPatience = 60s;
// How often F5 is pressed while waiting for a taker to start.
constexpr auto kStartProbe = 10ms;
// Long enough for the shortcuts of the start-up presses to have come and the warm presses' work to be done.
constexpr auto kSettle = 600ms;
constexpr double kGoal = 1.25;
constexpr char kFloor[] = "floor/qtMinimalTaker";
constexpr char kStudioClosed[] = "/studioClosed";
constexpr char kHeavyUser[] = "tobrin/heavyUser";
constexpr int kHeavyUserActions = 65;
// A heavy user's press beside a light user's, both with the studio window never shown.
constexpr double kHeavyUserGoal = 1.15;

// The program started as a user starts it rather than at login: its studio window comes up at once.
class ProgramShowingStudio : public Program {
public:
    using Program::Program;

protected:
    std::optional<QString> prepare(QProcessEnvironment &environment) override
    {
        const std::optional<QString> why = Program::prepare(environment);
        m_arguments.clear();
        return why;
    }
};

// The program of a heavy user, who has used 65 actions of the catalogue: its usage file is more than a page, and a
// press must cost it no more than a light user's.
class HeavyUserProgram : public Program {
public:
    using Program::Program;

protected:
    std::optional<QString> prepare(QProcessEnvironment &environment) override
    {
        if (std::optional<QString> why = Program::prepare(environment))
            return why;
        QJsonObject records;
        int used = 0;
        for (const tobrin::KeyAction action : tobrin::allCases<tobrin::KeyAction>()) {
            if (used == kHeavyUserActions)
                break;
            records.insert(tobrin::rawValue(action),
                QJsonObject { { u"lastUsed"_s, 787000000.5 + used }, { u"useCount"_s, 100 + used } });
            ++used;
        }
        if (!writeFile(path(u"data/Tobrin/action_usage.json"_s), QJsonDocument(records).toJson()))
            return u"the usage file cannot be written"_s;
        return std::nullopt;
    }
};

// A taker as the rounds run it: how it is made, and whether its studio window is shown and closed first.
struct TakerKind {
    std::string name;
    std::function<std::unique_ptr<Taker>()> make;
    bool closesStudio = false;
};

// The processor time in milliseconds a taker spent over the presses of one round, by both readings.
struct RoundCpu {
    double threads = 0, process = 0;

    double larger() const { return std::max(threads, process); }
};

// What one taker gave over all rounds, its processor time by round number.
struct Collected {
    std::vector<double> pressToResult;
    std::map<int, RoundCpu> rounds;

    // Per press over the given rounds (all of them unless given), each round's larger reading.
    double cpuPerPress(const std::vector<int> &only = {}) const
    {
        double spent = 0;
        int count = 0;
        for (const auto &[round, cpu] : rounds) {
            if (!only.empty() && std::find(only.begin(), only.end(), round) == only.end())
                continue;
            spent += cpu.larger();
            ++count;
        }
        return count > 0 ? spent / (count * kPresses) : 0;
    }
    double perPress(double RoundCpu::*reading) const
    {
        double spent = 0;
        for (const auto &[round, cpu] : rounds)
            spent += cpu.*reading;
        return rounds.empty() ? 0 : spent / (static_cast<double>(rounds.size()) * kPresses);
    }
};

std::vector<std::string> g_order;
std::map<std::string, Collected> g_results;
std::vector<QString> g_roundLoads;

void skip(benchmark::State &state, const QString &why)
{
    const std::string text = why.toStdString();
    state.SkipWithError(text.c_str());
}

// Waits for the studio window the program shows at its start and closes it; false when it did not come and go.
bool closeStudio()
{
    tobrin::bench::StudioDesktop desktop;
    return desktop.isOpen() && desktop.waitForStudio(true, kStudioPatience) && desktop.closeStudio()
        && desktop.waitForStudio(false, kStudioPatience);
}

void oneRound(benchmark::State &state, const TakerKind &kind)
{
    TerminalObserver terminal(u"press-pace terminal"_s);
    if (!terminal.isOpen())
        return skip(state, u"no X server (run through scripts/with-x-display) or no xterm"_s);
    const std::unique_ptr<Taker> taker = kind.make();
    const auto started = SteadyClock::now();
    if (const std::optional<QString> why = taker->start())
        return skip(state, *why);
    if (kind.closesStudio && !closeStudio())
        return skip(state, u"the studio window did not show and close"_s);
    // Ready once a press comes through; the program may show or hide windows while it starts.
    bool ready = false;
    terminal.focus();
    while (!ready && SteadyClock::now() - started < kStartUp)
        ready = taker->isRunning() && terminal.press(kStartProbe, true).has_value();
    if (!ready)
        return skip(state, u"the taker never sent the shortcut"_s);
    // Apart from the start-up presses, or the program takes the first as one of them.
    std::this_thread::sleep_for(kBetweenPresses);
    for (int i = 0; i < kWarmPresses; ++i) {
        if (!terminal.press(kPressPatience))
            return skip(state, u"a warm press brought no shortcut; the taker's last notes:\n"_s + taker->lastNotes());
        std::this_thread::sleep_for(kBetweenPresses);
    }
    terminal.focus();
    std::this_thread::sleep_for(kSettle);

    Collected &collected = g_results[kind.name];
    // Each round's load is noted before its first taker runs: their count is this round's number.
    const int round = static_cast<int>(g_roundLoads.size());
    const qint64 pid = taker->processId();
    for (auto _ : state) {
        std::vector<double> samples;
        const auto threadsBefore = tobrin::bench::threadProcessorTimes(pid);
        const std::optional<tobrin::bench::ProcessorTime> processBefore = tobrin::bench::processorTime(pid);
        const auto phaseStart = SteadyClock::now();
        for (int i = 0; i < kPresses; ++i) {
            const auto pressStart = SteadyClock::now();
            const std::optional<SteadyClock::duration> took = terminal.press(kPressPatience);
            if (!took) {
                return skip(state,
                    u"press %1 of %2 brought no shortcut in %3 s (%4); the taker's last notes:\n"_s.arg(i + 1)
                            .arg(kPresses)
                            .arg(std::chrono::duration_cast<std::chrono::seconds>(kPressPatience).count())
                            .arg(terminal.hasFocus() ? u"the terminal has the focus"_s
                                                     : u"the terminal lost the focus"_s)
                        + taker->lastNotes());
            }
            samples.push_back(milliseconds(*took));
            // Pressed on the beat, whatever the last press took, so that every taker gets the same span; after a
            // late press, the pace apart from it, or the program would take the next as the same press.
            std::this_thread::sleep_until(
                std::max(phaseStart + (i + 1) * kBetweenPresses, pressStart + kBetweenPresses));
        }
        const auto threadsAfter = tobrin::bench::threadProcessorTimes(pid);
        const std::optional<tobrin::bench::ProcessorTime> processAfter = tobrin::bench::processorTime(pid);
        if (threadsBefore.empty() || threadsAfter.empty() || !processBefore || !processAfter)
            return skip(state, u"the taker's processor time cannot be read"_s);
        const double threads = tobrin::bench::threadsSpent(threadsBefore, threadsAfter);
        const double process = processAfter->own - processBefore->own;
        collected.pressToResult.insert(collected.pressToResult.end(), samples.begin(), samples.end());
        collected.rounds[round] = { threads, process };
        state.SetIterationTime(std::chrono::duration<double>(SteadyClock::now() - phaseStart).count());
        state.counters["median_ms"] = percentile(samples, 0.5);
        state.counters["threads_cpu_ms_per_press"] = threads / kPresses;
        state.counters["process_cpu_ms_per_press"] = process / kPresses;
    }
}

// The taker's processor time per press over the floor's, in the rounds both completed.
std::optional<double> overFloor(const Collected &taker, const Collected &floor)
{
    std::vector<int> both;
    for (const auto &[round, cpu] : taker.rounds) {
        if (floor.rounds.contains(round))
            both.push_back(round);
    }
    const double floorCpu = floor.cpuPerPress(both);
    if (both.empty() || floorCpu <= 0)
        return std::nullopt;
    return taker.cpuPerPress(both) / floorCpu;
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
    std::printf("\n\nbound F5 -> Control+B into a focused xterm, %d presses a round 0.25 s apart: press to result (ms) "
                "and processor time per press (ms)\n",
        kPresses);
    const Collected &floor = g_results[kFloor];
    std::printf("%-22s %7s %8s %7s %9s %9s %9s %7s  %s\n", "taker", "presses", "median", "p95", "threads", "process",
        "cpu", "÷qt", "cpu per round (÷qt of that round)");
    for (const std::string &name : g_order) {
        const Collected &c = g_results[name];
        if (c.rounds.empty()) {
            std::printf("%-22s no round completed\n", name.c_str());
            continue;
        }
        QString rounds;
        for (const auto &[round, cpu] : c.rounds) {
            rounds += u"%1%2"_s.arg(rounds.isEmpty() ? u""_s : u" "_s).arg(cpu.larger() / kPresses, 0, 'f', 3);
            const auto floorRound = floor.rounds.find(round);
            if (name != kFloor && floorRound != floor.rounds.end() && floorRound->second.larger() > 0)
                rounds += u" (%1)"_s.arg(cpu.larger() / floorRound->second.larger(), 0, 'f', 2);
        }
        std::printf("%-22s %7d %8.2f %7.2f %9.3f %9.3f %9.3f %7.2f  %s\n", name.c_str(),
            static_cast<int>(c.rounds.size()) * kPresses, percentile(c.pressToResult, 0.5),
            percentile(c.pressToResult, 0.95), c.perPress(&RoundCpu::threads), c.perPress(&RoundCpu::process),
            c.cpuPerPress(), overFloor(c, floor).value_or(0), qPrintable(rounds));
    }
    std::printf("\nthreads: the sum over the taker's threads (schedstat), which misses a thread that started and ended "
                "during the presses;\nprocess: its processor clock, which counts such a thread; cpu: each round's "
                "larger, which ÷qt divides by the Qt floor's\nof the same rounds.\n");
    for (const auto &[name, state] : { std::pair { "tobrin", "studio window never shown" },
             std::pair { "tobrin/studioClosed", "studio window shown and closed" } }) {
        const std::optional<double> ratio = overFloor(g_results[name], floor);
        std::printf("goal: tobrin ≤ %.2f × the Qt floor, %s: %s\n", kGoal, state,
            ratio ? qPrintable(u"%1 ×, %2"_s.arg(*ratio, 0, 'f', 2).arg(*ratio <= kGoal ? u"met"_s : u"not met"_s))
                  : "not measured");
    }
    const std::optional<double> heavy = overFloor(g_results[kHeavyUser], g_results["tobrin"]);
    std::printf("goal: a heavy user's press (%d actions used) ≤ %.2f × a light user's: %s\n", kHeavyUserActions,
        kHeavyUserGoal,
        heavy ? qPrintable(u"%1 ×, %2"_s.arg(*heavy, 0, 'f', 2).arg(*heavy <= kHeavyUserGoal ? u"met"_s : u"not met"_s))
              : "not measured");
}

void registerTakers(int rounds)
{
    std::vector<TakerKind> takers;
    const auto addProgram = [&takers](const std::string &name, const QString &program) {
        takers.push_back({ name, [program] { return std::make_unique<Program>(0, false, program); } });
        takers.push_back({ name + kStudioClosed,
            [program] { return std::make_unique<ProgramShowingStudio>(0, false, program); }, true });
    };
    addProgram("tobrin", Program::programPath());
    takers.push_back({ kHeavyUser, [] { return std::make_unique<HeavyUserProgram>(0, false); } });
    if (const QString earlier = qEnvironmentVariable("TOBRIN_BENCH_EARLIER"); !earlier.isEmpty())
        addProgram("earlier", earlier);
    takers.push_back({ kFloor, [] { return std::make_unique<QtMinimalTaker>(true); } });
    std::vector<tobrin::bench::Kind> kinds;
    for (const TakerKind &kind : takers) {
        g_order.push_back(kind.name);
        kinds.push_back({ kind.name, [kind](benchmark::State &state) { oneRound(state, kind); } });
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

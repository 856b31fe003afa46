// Press-to-result on a real X server, timed from outside the programs that take keys. This process is the observer:
// it plays the keyboard through XTest and owns the focused window. Two jobs are timed:
//   - bound: each press of F5 until the Control+B that F5 is bound to arrives in that window;
//   - unbound: each tap of "a", which no one binds, until it arrives in that window; this is what a program that
//     takes keys costs every other key. The floor is the same tap with no program running.
// The takers run as processes of their own on the same server, each doing the same job:
//   - the real `tobrin` program in the background (tray only), in a home of its own with F5 bound to the shortcut;
//     once more after its studio window was shown (by a second launch, as a user's) and closed, which the presses
//     must not pay for; once more with every flush to the disk made 50 ms slower (a preloaded library), since bound
//     presses save the usage counts; and once with flushes 500 ms slower while its clipboard history records a copy
//     every 0.3 s;
//   - sxhkd and xbindkeys, F5 bound to a command run through the shell each uses by default: a minimal binary that
//     sends the shortcut, and xdotool; these start a process chain for every press;
//   - a minimal key taker (plain Xlib, no toolkit), for the floor of the processor time a bound press costs, and the
//     same taker on the toolkit's main loop (QGuiApplication, no window), for the floor a Qt program sets;
//   - no program at all, for the unbound floor.
// The takers are interleaved round by round, each started afresh in each round, so that a change of the machine's
// load during the run falls on all of them alike. Each round also reads the taker's processor time (its own from
// the process's processor clock, and with the children it waited for from /proc/PID/stat) and the time from its
// start until the first shortcut it sends arrives, F5 being pressed every 10 ms meanwhile.
// The summary prints the load average and the cost of starting a process (/bin/true) on this machine beside the
// figures: the peers' bound times are mostly the start of their process chain, so their ratio to the program's
// follows that cost and the load, not the program alone. Takers that are not installed are skipped. Run it as
//   scripts/with-x-display build/ci/bench/PressToResultBench
// TOBRIN_BENCH_ROUNDS sets the number of rounds (8 unless set); TOBRIN_BENCH_PROGRAM names another build of the
// program to time in place of this build's; TOBRIN_BENCH_EARLIER names an earlier build to time beside it, in the
// same rounds (as "earlier/..."), so that a change is measured under the same load. TOBRIN_BENCH_KEYBOARD=server
// presses the keys on the server's own keyboard rather than the XTest one, as a user's keyboard does: each bound
// press then switches between two keyboards, which the takers' connections hear.

#include "bench/ProcessorTime.h"
#include "bench/ProgramHome.h"
#include "bench/Rounds.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

// After Qt: Xlib defines names that Qt uses.
#include "bench/KeyTakers.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

using tobrin::bench::loadAverage;
using tobrin::bench::milliseconds;
using tobrin::bench::MinimalTaker;
using tobrin::bench::percentile;
using tobrin::bench::PressObserver;
using tobrin::bench::processorTime;
using tobrin::bench::ProcessorTime;
using tobrin::bench::Program;
using tobrin::bench::QtMinimalTaker;
using tobrin::bench::Taker;

namespace {

constexpr int kPresses = 40;
constexpr int kTaps = 100;
// The program takes presses of one key closer than 0.18 s as one press.
constexpr auto kBetweenPresses = 250ms;
constexpr auto kBetweenTaps = 20ms;
constexpr auto kStartUp = 15s;
// How often F5 is pressed while waiting for a taker to start. A late shortcut counts whichever press brought it:
// a taker that acts on a press only once its start is done is not charged for the presses it missed meanwhile.
constexpr auto kStartProbe = 10ms;
constexpr auto kStartSettle = 600ms;

extern "C" char **environ;

// The median time to start /bin/true and wait for its end, in milliseconds: what a process chain per press costs
// on this machine now.
double processStartCost()
{
    std::vector<double> samples;
    for (int i = 0; i < 30; ++i) {
        char program[] = "/bin/true";
        char *argv[] = { program, nullptr };
        const auto start = SteadyClock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0)
            return 0;
        int status = 0;
        waitpid(pid, &status, 0);
        samples.push_back(milliseconds(SteadyClock::now() - start));
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// The command a hotkey daemon runs for F5.
enum class Sender { minimalBinary, xdotool };

QString senderCommand(Sender sender)
{
    return sender == Sender::minimalBinary ? QStringLiteral(SEND_SHORTCUT) : u"xdotool key ctrl+b"_s;
}

class Sxhkd : public Taker {
public:
    explicit Sxhkd(Sender sender)
        : m_sender(sender)
    {
    }

protected:
    std::optional<QString> prepare(QProcessEnvironment &) override
    {
        m_program = QStandardPaths::findExecutable(u"sxhkd"_s);
        if (m_program.isEmpty())
            return u"sxhkd is not installed"_s;
        if (m_sender == Sender::xdotool && QStandardPaths::findExecutable(u"xdotool"_s).isEmpty())
            return u"xdotool is not installed"_s;
        const QString config = path(u"sxhkdrc"_s);
        if (!writeFile(config, "F5\n  " + senderCommand(m_sender).toLocal8Bit() + "\n"))
            return u"the configuration cannot be written"_s;
        m_arguments = { u"-c"_s, config };
        return std::nullopt;
    }

private:
    Sender m_sender;
};

class Xbindkeys : public Taker {
public:
    explicit Xbindkeys(Sender sender)
        : m_sender(sender)
    {
    }

protected:
    std::optional<QString> prepare(QProcessEnvironment &) override
    {
        m_program = QStandardPaths::findExecutable(u"xbindkeys"_s);
        if (m_program.isEmpty())
            return u"xbindkeys is not installed"_s;
        if (m_sender == Sender::xdotool && QStandardPaths::findExecutable(u"xdotool"_s).isEmpty())
            return u"xdotool is not installed"_s;
        const QString config = path(u"xbindkeysrc"_s);
        if (!writeFile(config, "\"" + senderCommand(m_sender).toLocal8Bit() + "\"\n  F5\n"))
            return u"the configuration cannot be written"_s;
        m_arguments = { u"-n"_s, u"-f"_s, config };
        return std::nullopt;
    }

private:
    Sender m_sender;
};

// Nothing running: the floor of the unbound tap.
class NoProgram : public Taker {
public:
    bool takesF5() const override { return false; }

protected:
    std::optional<QString> prepare(QProcessEnvironment &) override
    {
        m_program = u"/bin/sleep"_s;
        m_arguments = { u"3600"_s };
        return std::nullopt;
    }
};

// What one taker gave over all rounds.
struct Collected {
    std::vector<double> bound;
    std::vector<double> unbound;
    std::vector<double> startToFirstKey;
    double boundCpu = 0, boundCpuWithChildren = 0, unboundCpu = 0;
    int boundPresses = 0, unboundTaps = 0;
};

std::vector<std::string> g_order;
std::map<std::string, Collected> g_results;
std::vector<QString> g_roundLoads;

void oneRound(benchmark::State &state, const std::string &name, const std::function<std::unique_ptr<Taker>()> &make)
{
    PressObserver observer("press-to-result observer");
    if (!observer.isOpen()) {
        state.SkipWithError(
            "no X server (run through scripts/with-x-display), or no server keyboard where one was asked for");
        return;
    }
    const std::unique_ptr<Taker> taker = make();
    const auto started = SteadyClock::now();
    if (const std::optional<QString> why = taker->start()) {
        const std::string text = why->toStdString();
        state.SkipWithError(text.c_str());
        return;
    }
    Collected &collected = g_results[name];
    // Ready once a press comes through; the program may show or hide windows while it starts.
    if (taker->takesF5()) {
        bool ready = false;
        observer.focus();
        while (!ready && SteadyClock::now() - started < kStartUp) {
            const auto pressed = SteadyClock::now();
            const std::optional<SteadyClock::duration> took
                = taker->isRunning() ? observer.press(kStartProbe, true) : std::nullopt;
            ready = took.has_value();
            if (ready)
                collected.startToFirstKey.push_back(milliseconds(pressed + *took - started));
        }
        if (!ready) {
            state.SkipWithError("the taker never sent the shortcut");
            return;
        }
        taker->warmUp(observer);
        if (const std::optional<QString> why = taker->warmUpFailure()) {
            const std::string text = why->toStdString();
            state.SkipWithError(text.c_str());
            return;
        }
        // The shortcuts of the other start-up presses, which a peer may still be sending, are dropped before the
        // presses are timed.
        std::this_thread::sleep_for(kStartSettle);
    } else {
        std::this_thread::sleep_for(200ms);
    }
    observer.focus();
    const qint64 pid = taker->processId();
    // One phase: the samples of each press and the processor time the taker spent on them; false when one brought
    // nothing.
    struct Phase {
        int count;
        std::chrono::milliseconds between;
        std::function<std::optional<SteadyClock::duration>()> press;
        std::vector<double> &samples;
    };
    int lost = 0;
    const auto measure = [&](const Phase &phase) -> std::optional<ProcessorTime> {
        const std::optional<ProcessorTime> before = processorTime(pid);
        for (int i = 0; i < phase.count; ++i) {
            const std::optional<SteadyClock::duration> took = phase.press();
            if (!took) {
                lost = i;
                return std::nullopt;
            }
            phase.samples.push_back(milliseconds(*took));
            std::this_thread::sleep_for(phase.between);
        }
        const std::optional<ProcessorTime> after = processorTime(pid);
        if (!before || !after)
            return ProcessorTime {};
        return ProcessorTime { after->own - before->own, after->withChildren - before->withChildren };
    };
    for (auto _ : state) {
        if (taker->takesF5()) {
            const std::optional<ProcessorTime> spent
                = measure({ kPresses, kBetweenPresses, [&] { return observer.press(); }, collected.bound });
            if (!spent) {
                // The log's last lines tell whether the press was taken and what the program did last.
                const std::string why = "press " + std::to_string(lost + 1) + " of " + std::to_string(kPresses)
                    + " brought no shortcut; the taker's last notes:\n" + taker->lastNotes().toStdString();
                state.SkipWithError(why.c_str());
                return;
            }
            collected.boundCpu += spent->own;
            collected.boundCpuWithChildren += spent->withChildren;
            collected.boundPresses += kPresses;
        }
        const std::optional<ProcessorTime> spent
            = measure({ kTaps, kBetweenTaps, [&] { return observer.tapUnbound(); }, collected.unbound });
        if (!spent) {
            state.SkipWithError("a tap of an unbound key never arrived");
            return;
        }
        collected.unboundCpu += spent->own;
        collected.unboundTaps += kTaps;
        state.SetIterationTime(1);
    }
    state.counters["bound_median_ms"] = percentile(collected.bound, 0.5);
    state.counters["unbound_median_ms"] = percentile(collected.unbound, 0.5);
}

void printSummary(const QString &loadBefore, double startCostBefore)
{
    const QByteArray other = qgetenv("TOBRIN_BENCH_PROGRAM");
    std::printf("\nprogram timed: %s\n", other.isEmpty() ? TOBRIN_PROGRAM : other.constData());
    if (const QByteArray earlier = qgetenv("TOBRIN_BENCH_EARLIER"); !earlier.isEmpty())
        std::printf("earlier build timed beside it: %s\n", earlier.constData());
    std::printf("\nload average (1, 5, 15 min): %s before, %s after; per round:", qPrintable(loadBefore),
        qPrintable(loadAverage()));
    for (const QString &load : g_roundLoads)
        std::printf(" %s", qPrintable(load.section(u' ', 0, 0)));
    std::printf("\nprocess start (/bin/true, median of 30): %.2f ms before, %.2f ms after\n", startCostBefore,
        processStartCost());
    const Collected *program = g_results.count("tobrin/shortcut") ? &g_results["tobrin/shortcut"] : nullptr;
    std::printf("\nbound F5 -> Control+B, press to result (ms) and processor time per press (ms, own / with "
                "children)\n");
    const Collected *qtFloor = g_results.count("floor/qtMinimalTaker") ? &g_results["floor/qtMinimalTaker"] : nullptr;
    const double qtFloorCpu = qtFloor && qtFloor->boundPresses > 0 ? qtFloor->boundCpu / qtFloor->boundPresses : 0;
    std::printf("%-38s %7s %8s %7s %8s %7s %13s %12s %9s %8s\n", "taker", "presses", "median", "p95", "worst", "ratio",
        "cpu/press", "cpu+children", "start ms", "cpu÷qt");
    for (const std::string &name : g_order) {
        const Collected &c = g_results[name];
        if (c.bound.empty())
            continue;
        const double median = percentile(c.bound, 0.5);
        const double ratio = program && !program->bound.empty() ? median / percentile(program->bound, 0.5) : 0;
        const double presses = std::max(1, c.boundPresses);
        std::printf("%-38s %7zu %8.2f %7.2f %8.2f %7.2f %13.3f %12.3f %9.0f %8.2f\n", name.c_str(), c.bound.size(),
            median, percentile(c.bound, 0.95), percentile(c.bound, 1), ratio, c.boundCpu / presses,
            c.boundCpuWithChildren / presses, percentile(c.startToFirstKey, 0.5),
            qtFloorCpu > 0 ? c.boundCpu / presses / qtFloorCpu : 0.0);
    }
    std::printf("\nunbound \"a\", tap to arrival (ms) and the taker's processor time per 1,000 taps (ms)\n");
    std::printf("%-38s %7s %8s %7s %8s %13s\n", "taker", "taps", "median", "p95", "worst", "cpu/1000");
    for (const std::string &name : g_order) {
        const Collected &c = g_results[name];
        if (c.unbound.empty())
            continue;
        std::printf("%-38s %7zu %8.3f %7.3f %8.3f %13.1f\n", name.c_str(), c.unbound.size(), percentile(c.unbound, 0.5),
            percentile(c.unbound, 0.95), percentile(c.unbound, 1), c.unboundCpu * 1000 / std::max(1, c.unboundTaps));
    }
    std::printf("\nratio: each taker's bound median over tobrin/shortcut's. The peers start a process chain per "
                "press,\nso their figures follow the process start cost and the load printed above. "
                "floor/minimalTaker takes F5\nwith plain Xlib and no toolkit: its processor time per press is the "
                "least this machine charges\nfor the press, the stroke and its key-up 15 ms later; "
                "floor/qtMinimalTaker does the same on the toolkit's\nmain loop, and cpu÷qt is each taker's "
                "processor time per press over that one's.\n");
}

void registerTakers(int rounds)
{
    std::vector<std::pair<std::string, std::function<std::unique_ptr<Taker>()>>> takers = {
        { "none", [] { return std::make_unique<NoProgram>(); } },
        { "tobrin/shortcut", [] { return std::make_unique<Program>(0); } },
        { "tobrin/shortcut/studioClosed",
            [] {
                return std::make_unique<Program>(
                    0, false, Program::programPath(), Program::Before::studioShownAndClosed);
            } },
        { "tobrin/shortcut/slowDisk50ms", [] { return std::make_unique<Program>(50); } },
        { "tobrin/shortcut/slowDisk500ms+copies", [] { return std::make_unique<Program>(500, true); } },
        { "sxhkd/minimalSender", [] { return std::make_unique<Sxhkd>(Sender::minimalBinary); } },
        { "sxhkd/xdotool", [] { return std::make_unique<Sxhkd>(Sender::xdotool); } },
        { "xbindkeys/minimalSender", [] { return std::make_unique<Xbindkeys>(Sender::minimalBinary); } },
        { "xbindkeys/xdotool", [] { return std::make_unique<Xbindkeys>(Sender::xdotool); } },
        { "floor/minimalTaker", [] { return std::make_unique<MinimalTaker>(); } },
        { "floor/qtMinimalTaker", [] { return std::make_unique<QtMinimalTaker>(); } },
    };
    const QString earlier = qEnvironmentVariable("TOBRIN_BENCH_EARLIER");
    if (!earlier.isEmpty()) {
        takers.insert(takers.begin() + 2,
            { "earlier/shortcut", [earlier] { return std::make_unique<Program>(0, false, earlier); } });
        takers.insert(takers.begin() + 4, { "earlier/shortcut/studioClosed", [earlier] {
                                               return std::make_unique<Program>(
                                                   0, false, earlier, Program::Before::studioShownAndClosed);
                                           } });
        takers.insert(takers.begin() + 7, { "earlier/shortcut/slowDisk500ms+copies", [earlier] {
                                               return std::make_unique<Program>(500, true, earlier);
                                           } });
    }
    for (const auto &[name, make] : takers)
        g_order.push_back(name);
    std::vector<tobrin::bench::Kind> kinds;
    for (const auto &[name, make] : takers)
        kinds.push_back({ name, [name = name, make = make](benchmark::State &state) { oneRound(state, name, make); } });
    tobrin::bench::registerRounds(rounds, kinds, benchmark::kMillisecond, g_roundLoads);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString loadBefore = loadAverage();
    const double startCost = processStartCost();
    const int rounds = tobrin::bench::roundsFromEnvironment(8);
    registerTakers(rounds);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary(loadBefore, startCost);
    return 0;
}

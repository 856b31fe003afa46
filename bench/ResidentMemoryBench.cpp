// Resident memory of the real program on a real X server, read from outside (/proc/PID/status) once it has settled:
//   - started in the background (tray only), in a home of its own with one bound key;
//   - with the studio window shown (a second launch brings it up, as a user's would);
//   - with the studio window closed again (through the window manager, as the title bar's button does);
//   - after four more openings and closings of the studio window: what stays after the window's first life;
//   - started in the background with a mappings file of 5,000 application profiles, with one bound key each and
//     with 16 each.
// Beside it, the floor: a minimal Qt program with a tray icon and a menu, on the same server.
// Each round starts every program afresh; the summary prints the medians over the rounds with the load average, and
// what the studio window costs once shown and once closed over the same program whose window was never shown
// (paired in each round; the closed window should cost at most 8 MB).
// Memory is in MB (2^20 bytes): VmRSS, and its anonymous part (the heap, stacks) and file part (mapped libraries,
// fonts). Run it as
//   scripts/with-x-display build/ci/bench/ResidentMemoryBench
// TOBRIN_BENCH_ROUNDS sets the number of rounds (5 unless set); TOBRIN_BENCH_PROGRAM names another build of the
// program, to compare two builds on the same machine.

#include "bench/LargeMappingsFile.h"
#include "bench/ProgramHome.h"
#include "bench/Rounds.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

// After Qt: Xlib defines names that Qt uses.
#include "bench/StudioDesktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

using tobrin::bench::loadAverage;
using tobrin::bench::percentile;

namespace {

// Settled: VmRSS moved less than kSettledBy over kSettledFor, checked every kSettleStep, at most kSettleLimit.
constexpr double kSettledBy = 0.1;
constexpr auto kSettledFor = 1500ms;
constexpr auto kSettleStep = 100ms;
constexpr auto kSettleLimit = 20s;
constexpr int kExtraOpenings = 4;

struct Memory {
    double rss = 0;
    double anonymous = 0;
    double file = 0;
};

std::optional<Memory> residentMemory(qint64 pid)
{
    QFile file(u"/proc/"_s + QString::number(pid) + u"/status"_s);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    Memory memory;
    bool found = false;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const auto kilobytes = [&line] { return line.simplified().split(' ').value(1).toDouble() / 1024.0; };
        if (line.startsWith("VmRSS:")) {
            memory.rss = kilobytes();
            found = true;
        } else if (line.startsWith("RssAnon:")) {
            memory.anonymous = kilobytes();
        } else if (line.startsWith("RssFile:")) {
            memory.file = kilobytes();
        }
    }
    return found ? std::optional(memory) : std::nullopt;
}

// The memory once it stops moving, or as it is at the limit.
std::optional<Memory> settledMemory(qint64 pid)
{
    const auto start = SteadyClock::now();
    std::optional<Memory> steady = residentMemory(pid);
    auto steadySince = SteadyClock::now();
    while (steady && SteadyClock::now() - start < kSettleLimit) {
        std::this_thread::sleep_for(kSettleStep);
        const std::optional<Memory> now = residentMemory(pid);
        if (!now)
            return std::nullopt;
        if (std::abs(now->rss - steady->rss) >= kSettledBy) {
            steady = now;
            steadySince = SteadyClock::now();
        } else if (SteadyClock::now() - steadySince >= kSettledFor) {
            return now;
        }
    }
    return steady;
}

// A program started in a home of its own (HOME and the XDG folders), stopped when done.
class Started {
public:
    Started(const QString &program, const QStringList &arguments, const QByteArray &mappings = {})
        : m_program(program)
    {
        if (!mappings.isEmpty()
            && !tobrin::bench::ProgramHome::writeFile(m_home.dataPath(u"profiles_mappings.json"_s), mappings))
            return;
        m_home.start(m_process, program, arguments);
    }
    ~Started() { tobrin::bench::stopProcess(m_process); }
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    qint64 processId() const { return m_process.processId(); }

    // Launches the program once more in the same home; it hands over to the running one and ends.
    bool launchAgain()
    {
        QProcess again;
        again.setProcessEnvironment(m_process.processEnvironment());
        again.setStandardOutputFile(QProcess::nullDevice());
        again.start(m_program, {});
        return again.waitForFinished(10000) && again.exitCode() == 0;
    }

private:
    QString m_program;
    tobrin::bench::ProgramHome m_home;
    QProcess m_process;
};

QString programPath()
{
    const QString named = qEnvironmentVariable("TOBRIN_BENCH_PROGRAM");
    return named.isEmpty() ? QStringLiteral(TOBRIN_PROGRAM) : named;
}

// A mappings file binding F5 in the all-applications profile.
QByteArray oneBoundKey() { return R"({"global":{"F5":"new_browser_tab"}})"; }

std::vector<std::string> g_order;
std::map<std::string, std::vector<Memory>> g_results;
std::vector<QString> g_roundLoads;

void note(benchmark::State &state, const std::string &name, const Memory &memory)
{
    if (std::find(g_order.begin(), g_order.end(), name) == g_order.end())
        g_order.push_back(name);
    g_results[name].push_back(memory);
    state.counters[name + "_MB"] = memory.rss;
}

// The program in the background, with its studio window shown, closed, and after more openings.
void programRound(benchmark::State &state)
{
    tobrin::bench::StudioDesktop desktop;
    if (!desktop.isOpen()) {
        state.SkipWithError("no X server (run through scripts/with-x-display)");
        return;
    }
    for (auto _ : state) {
        Started program(programPath(), { u"--startup"_s }, oneBoundKey());
        const auto reading = [&](const std::string &name) {
            const std::optional<Memory> memory = settledMemory(program.processId());
            if (memory)
                note(state, name, *memory);
            return memory.has_value();
        };
        if (!program.isRunning() || !reading("neverShown")) {
            state.SkipWithError("the program did not start");
            return;
        }
        if (!program.launchAgain() || !desktop.waitForStudio(true) || !reading("studioShown")) {
            state.SkipWithError("the studio window did not come up");
            return;
        }
        if (!desktop.closeStudio() || !desktop.waitForStudio(false) || !reading("studioClosed")) {
            state.SkipWithError("the studio window did not close");
            return;
        }
        for (int i = 0; i < kExtraOpenings; ++i) {
            if (!program.launchAgain() || !desktop.waitForStudio(true) || !desktop.closeStudio()
                || !desktop.waitForStudio(false)) {
                state.SkipWithError("the studio window did not open and close again");
                return;
            }
        }
        if (!reading("studioClosedAfter5Openings")) {
            state.SkipWithError("the program ended");
            return;
        }
        state.SetIterationTime(1);
    }
}

// The program in the background with 5,000 application profiles of one or 16 bound keys.
void profilesRound(benchmark::State &state, int keys)
{
    static std::map<int, QByteArray> files;
    if (!files.contains(keys))
        files[keys] = tobrin::bench::largeMappingsFile(5000, keys);
    const QByteArray &mappings = files[keys];
    for (auto _ : state) {
        Started program(programPath(), { u"--startup"_s }, mappings);
        const std::optional<Memory> memory = program.isRunning() ? settledMemory(program.processId()) : std::nullopt;
        if (!memory) {
            state.SkipWithError("the program did not start");
            return;
        }
        note(state, "background5000Profiles" + std::to_string(keys) + (keys == 1 ? "Key" : "Keys"), *memory);
        state.SetIterationTime(1);
    }
}

// The floor: a minimal tray program.
void floorRound(benchmark::State &state)
{
    for (auto _ : state) {
        Started floor(QStringLiteral(TRAY_FLOOR), {});
        const std::optional<Memory> memory = floor.isRunning() ? settledMemory(floor.processId()) : std::nullopt;
        if (!memory) {
            state.SkipWithError("the floor program did not start");
            return;
        }
        note(state, "floor(minimal Qt tray program)", *memory);
        state.SetIterationTime(1);
    }
}

// The median over the rounds of what a state holds over the never shown window in the same round.
void printOverNeverShown(const std::string &name)
{
    const std::vector<Memory> &base = g_results["neverShown"];
    const std::vector<Memory> &runs = g_results[name];
    std::vector<double> rss, anonymous, file;
    for (std::size_t i = 0; i < std::min(base.size(), runs.size()); ++i) {
        rss.push_back(runs[i].rss - base[i].rss);
        anonymous.push_back(runs[i].anonymous - base[i].anonymous);
        file.push_back(runs[i].file - base[i].file);
    }
    if (rss.empty())
        return;
    const auto [low, high] = std::minmax_element(rss.begin(), rss.end());
    std::printf("%-32s %6zu %8.1f %8.1f - %6.1f %9.1f %8.1f\n", name.c_str(), rss.size(), percentile(rss, 0.5), *low,
        *high, percentile(anonymous, 0.5), percentile(file, 0.5));
}

void printSummary(const QString &loadBefore)
{
    std::printf("\nload average (1, 5, 15 min): %s before, %s after; per round:", qPrintable(loadBefore),
        qPrintable(loadAverage()));
    for (const QString &load : g_roundLoads)
        std::printf(" %s", qPrintable(load.section(u' ', 0, 0)));
    std::printf("\n\nresident memory, MB: median over the rounds (lowest - highest VmRSS)\n");
    std::printf("%-32s %6s %8s %17s %9s %8s\n", "state", "rounds", "VmRSS", "range", "RssAnon", "RssFile");
    for (const std::string &name : g_order) {
        const std::vector<Memory> &runs = g_results[name];
        std::vector<double> rss, anonymous, file;
        for (const Memory &m : runs) {
            rss.push_back(m.rss);
            anonymous.push_back(m.anonymous);
            file.push_back(m.file);
        }
        const auto [low, high] = std::minmax_element(rss.begin(), rss.end());
        std::printf("%-32s %6zu %8.1f %8.1f - %6.1f %9.1f %8.1f\n", name.c_str(), runs.size(), percentile(rss, 0.5),
            *low, *high, percentile(anonymous, 0.5), percentile(file, 0.5));
    }
    std::printf("\nover the never shown window in the same round, MB: median (lowest - highest VmRSS)\n");
    std::printf("%-32s %6s %8s %17s %9s %8s\n", "state", "rounds", "VmRSS", "range", "RssAnon", "RssFile");
    for (const char *name : { "studioShown", "studioClosed", "studioClosedAfter5Openings" })
        printOverNeverShown(name);
}

void registerRounds(int rounds)
{
    const std::vector<tobrin::bench::Kind> kinds = {
        { "program", programRound },
        { "profiles5000x1", [](benchmark::State &state) { profilesRound(state, 1); } },
        { "profiles5000x16", [](benchmark::State &state) { profilesRound(state, 16); } },
        { "floor", floorRound },
    };
    tobrin::bench::registerRounds(rounds, kinds, benchmark::kSecond, g_roundLoads);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString loadBefore = loadAverage();
    const int rounds = tobrin::bench::roundsFromEnvironment(5);
    registerRounds(rounds);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary(loadBefore);
    return 0;
}

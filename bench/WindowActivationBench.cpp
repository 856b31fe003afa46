// Processor time per window activation of the real program on a real X server, read from outside: this process puts
// up three windows of three applications (WM_CLASS names of their own) and makes them active in turn through the
// window manager, as a user's clicks or Alt+Tab do, waiting for each activation to be announced on the root window.
// The takers run as processes of their own on the same server, each started afresh in each round:
//   - the real `tobrin` program in the background (tray only), in a home of its own with F5 bound;
//   - the floor: a minimal Qt tray program that follows the active window (reads it, its WM_CLASS and its process
//     on each change), and the same tray program following nothing, for what the toolkit alone pays;
//   - the minimal Qt key taker of the press benchmark (takes F5, types Control+B, no window), the toolkit's floor
//     that the other benchmarks measure the program beside.
// Each round reads a taker's processor time (its process's processor clock) over a second with nothing happening
// and over the activations. Beside the figures, the passive grabs the program holds for its summon shortcut's key,
// found by asking the server for that key in every modifier state from this process and counting the refusals the
// program causes. Run it as
//   scripts/with-x-display build/ci/bench/WindowActivationBench
// TOBRIN_BENCH_ROUNDS sets the number of rounds (5 unless set); TOBRIN_BENCH_PROGRAM names another build of the
// program to time in place of this build's; TOBRIN_BENCH_EARLIER names an earlier build to time beside it, in the
// same rounds (as "earlier"), so that a change is measured under the same load.

#include "bench/ProcessorTime.h"
#include "bench/ProgramHome.h"
#include "bench/Rounds.h"

#include <QCoreApplication>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

using tobrin::bench::loadAverage;
using tobrin::bench::percentile;
using tobrin::bench::processorTime;

namespace {

constexpr int kWindows = 3;
constexpr int kActivations = 200;
constexpr int kWarmUpActivations = 9;
// What the takers do for one activation is done well within this; the next one waits for it.
constexpr auto kBetweenActivations = 20ms;
constexpr auto kActivationGiveUp = 2s;
constexpr auto kIdleSpan = 1s;
// Started: the processor time moved less than kSettledBy ms over kSettledFor, at most kSettleLimit.
constexpr double kSettledBy = 1.0;
constexpr auto kSettledFor = 1s;
constexpr auto kSettleLimit = 20s;

bool g_refused = false;

int noteRefusal(Display *, XErrorEvent *error)
{
    if (error->error_code == BadAccess)
        g_refused = true;
    return 0;
}

// The three windows and the window manager's announcements, on a connection of this process.
class Desktop {
public:
    Desktop()
        : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display)
            return;
        XSetErrorHandler(noteRefusal);
        const int screen = DefaultScreen(m_display);
        m_root = RootWindow(m_display, screen);
        m_activeAtom = XInternAtom(m_display, "_NET_ACTIVE_WINDOW", False);
        XSelectInput(m_display, m_root, PropertyChangeMask);
        const char *names[kWindows] = { "one", "two", "three" };
        for (int i = 0; i < kWindows; ++i) {
            const Window window = XCreateSimpleWindow(m_display, m_root, 60 + i * 220, 60, 200, 150, 0,
                BlackPixel(m_display, screen), WhitePixel(m_display, screen));
            std::string instance = std::string("activation") + names[i];
            std::string className = std::string("Activation") + names[i];
            XClassHint hint { instance.data(), className.data() };
            XSetClassHint(m_display, window, &hint);
            XStoreName(m_display, window, instance.c_str());
            XMapWindow(m_display, window);
            m_windows.push_back(window);
        }
        XSync(m_display, False);
        // Managed once the window manager lets one of them be made active.
        const auto start = SteadyClock::now();
        while (!m_managed && SteadyClock::now() - start < 10s) {
            m_managed = activate(m_windows.front());
            std::this_thread::sleep_for(50ms);
        }
    }
    ~Desktop()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    Desktop(const Desktop &) = delete;
    Desktop &operator=(const Desktop &) = delete;

    bool isOpen() const { return m_managed; }

    // Makes the next window active; false when the window manager did not announce it in time.
    bool activateNext()
    {
        m_next = (m_next + 1) % kWindows;
        return activate(m_windows[static_cast<std::size_t>(m_next)]);
    }

    // The modifier states in which this client may not grab the key on the root window.
    std::vector<unsigned> refusedStates(unsigned keycode)
    {
        std::vector<unsigned> refused;
        for (unsigned state = 0; state < 256; ++state) {
            g_refused = false;
            XGrabKey(m_display, static_cast<int>(keycode), state, m_root, False, GrabModeAsync, GrabModeAsync);
            XSync(m_display, False);
            if (g_refused)
                refused.push_back(state);
            else
                XUngrabKey(m_display, static_cast<int>(keycode), state, m_root);
        }
        XSync(m_display, False);
        return refused;
    }

    unsigned keycode(KeySym keysym) const { return XKeysymToKeycode(m_display, keysym); }

private:
    Window activeWindow() const
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        Window window = 0;
        if (XGetWindowProperty(
                m_display, m_root, m_activeAtom, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data)
                == Success
            && data && count == 1)
            window = static_cast<Window>(*reinterpret_cast<const unsigned long *>(data));
        if (data)
            XFree(data);
        return window;
    }

    bool activate(Window window)
    {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = m_activeAtom;
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2; // from a pager: taken as the user's wish
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, m_root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XFlush(m_display);
        const auto start = SteadyClock::now();
        while (SteadyClock::now() - start < kActivationGiveUp) {
            while (XPending(m_display) > 0) {
                XEvent next;
                XNextEvent(m_display, &next);
                if (next.type == PropertyNotify && next.xproperty.atom == m_activeAtom && activeWindow() == window)
                    return true;
            }
            pollfd fd { ConnectionNumber(m_display), POLLIN, 0 };
            (void)poll(&fd, 1, 5);
        }
        return activeWindow() == window;
    }

    Display *m_display;
    Window m_root = 0;
    Atom m_activeAtom = None;
    std::vector<Window> m_windows;
    bool m_managed = false;
    int m_next = 0;
};

// The grabs of the summon shortcut's key a program adds to those held without it: one per modifier state, or one
// for the key taken under every state.
int grabsAdded(const std::vector<unsigned> &with, const std::vector<unsigned> &without)
{
    int added = 0;
    for (unsigned state : with)
        added += !std::binary_search(without.begin(), without.end(), state);
    return added == 256 ? 1 : added;
}

// A taker: a process of its own in a home of its own, stopped when done.
class Taker {
public:
    Taker(QString program, QStringList arguments, bool isProgram)
        : m_program(std::move(program))
        , m_arguments(std::move(arguments))
        , m_isProgram(isProgram)
    {
    }
    ~Taker() { tobrin::bench::stopProcess(m_process); }

    // Why it cannot run here, if it cannot.
    std::optional<QString> start()
    {
        if (!m_home.isValid())
            return u"no temporary folder"_s;
        if (m_isProgram
            && !tobrin::bench::ProgramHome::writeFile(
                m_home.dataPath(u"profiles_mappings.json"_s), R"({"global":{"F5":"new_browser_tab"}})"))
            return u"the mappings file cannot be written"_s;
        if (!m_home.start(m_process, m_program, m_arguments))
            return u"did not start"_s;
        return std::nullopt;
    }
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    bool isProgram() const { return m_isProgram; }
    // The processor time spent so far, in milliseconds.
    std::optional<double> spent() const
    {
        const auto time = processorTime(m_process.processId());
        return time ? std::optional(time->own) : std::nullopt;
    }
    // Waits until its start is done: its processor time stops moving.
    bool settle() const
    {
        const auto start = SteadyClock::now();
        std::optional<double> steady = spent();
        auto steadySince = SteadyClock::now();
        while (steady && isRunning() && SteadyClock::now() - start < kSettleLimit) {
            std::this_thread::sleep_for(100ms);
            const std::optional<double> now = spent();
            if (!now)
                return false;
            if (*now - *steady >= kSettledBy) {
                steady = now;
                steadySince = SteadyClock::now();
            } else if (SteadyClock::now() - steadySince >= kSettledFor) {
                return true;
            }
        }
        return false;
    }

private:
    QString m_program;
    QStringList m_arguments;
    bool m_isProgram;
    tobrin::bench::ProgramHome m_home;
    QProcess m_process;
};

struct Collected {
    std::vector<double> perActivation;
    std::vector<double> idlePerSecond;
    std::vector<int> summonGrabs;
};

std::vector<std::string> g_order;
std::map<std::string, Collected> g_results;
std::vector<QString> g_roundLoads;
Desktop *g_desktop = nullptr;
std::optional<std::vector<unsigned>> g_grabsWithout;

void oneRound(benchmark::State &state, const std::string &name, const QString &program, const QStringList &arguments,
    bool isProgram)
{
    if (!g_desktop || !g_desktop->isOpen()) {
        state.SkipWithError("no X server with a window manager (run through scripts/with-x-display)");
        return;
    }
    // The grabs the window manager holds, before any taker runs.
    if (!g_grabsWithout)
        g_grabsWithout = g_desktop->refusedStates(g_desktop->keycode(XK_k));
    Taker taker(program, arguments, isProgram);
    if (const std::optional<QString> why = taker.start()) {
        const std::string text = why->toStdString();
        state.SkipWithError(text.c_str());
        return;
    }
    if (!taker.settle()) {
        state.SkipWithError("the taker did not settle after its start");
        return;
    }
    Collected &collected = g_results[name];
    if (taker.isProgram()) {
        collected.summonGrabs.push_back(
            grabsAdded(g_desktop->refusedStates(g_desktop->keycode(XK_k)), *g_grabsWithout));
    }
    for (int i = 0; i < kWarmUpActivations; ++i) {
        if (!g_desktop->activateNext()) {
            state.SkipWithError("the window manager did not activate the window");
            return;
        }
        std::this_thread::sleep_for(kBetweenActivations);
    }
    for (auto _ : state) {
        const std::optional<double> idleFrom = taker.spent();
        std::this_thread::sleep_for(kIdleSpan);
        const std::optional<double> idleTo = taker.spent();
        const std::optional<double> from = taker.spent();
        for (int i = 0; i < kActivations; ++i) {
            if (!g_desktop->activateNext()) {
                state.SkipWithError("the window manager did not activate the window");
                return;
            }
            std::this_thread::sleep_for(kBetweenActivations);
        }
        const std::optional<double> to = taker.spent();
        if (!idleFrom || !idleTo || !from || !to || !taker.isRunning()) {
            state.SkipWithError("the taker ended");
            return;
        }
        collected.idlePerSecond.push_back((*idleTo - *idleFrom) / std::chrono::duration<double>(kIdleSpan).count());
        collected.perActivation.push_back((*to - *from) / kActivations);
        state.SetIterationTime(1);
    }
    state.counters["cpu_per_activation_ms"] = collected.perActivation.back();
}

void printSummary(const QString &loadBefore)
{
    const QByteArray other = qgetenv("TOBRIN_BENCH_PROGRAM");
    std::printf("\nprogram timed: %s\n", other.isEmpty() ? TOBRIN_PROGRAM : other.constData());
    if (const QByteArray earlier = qgetenv("TOBRIN_BENCH_EARLIER"); !earlier.isEmpty())
        std::printf("earlier build timed beside it: %s\n", earlier.constData());
    std::printf("\nload average (1, 5, 15 min): %s before, %s after; per round:", qPrintable(loadBefore),
        qPrintable(loadAverage()));
    for (const QString &load : g_roundLoads)
        std::printf(" %s", qPrintable(load.section(u' ', 0, 0)));
    const auto medianOf = [](const char *name) {
        const auto found = g_results.find(name);
        return found != g_results.end() && !found->second.perActivation.empty()
            ? percentile(found->second.perActivation, 0.5)
            : 0;
    };
    const double floorMedian = medianOf("floor/qtTrayFollowingActiveWindow");
    const double takerMedian = medianOf("floor/qtMinimalTaker");
    std::printf("\n\nprocessor time per window activation (ms): median over the rounds (lowest - highest), its ratio "
                "to\nthe floor's, to the minimal Qt key taker's, and the processor time spent idle (ms per second)\n");
    std::printf("%-36s %6s %8s %17s %7s %7s %9s\n", "taker", "rounds", "median", "range", "ratio", "÷qt", "idle ms/s");
    for (const std::string &name : g_order) {
        const Collected &c = g_results[name];
        if (c.perActivation.empty())
            continue;
        const auto [low, high] = std::minmax_element(c.perActivation.begin(), c.perActivation.end());
        const double median = percentile(c.perActivation, 0.5);
        std::printf("%-36s %6zu %8.3f %8.3f - %6.3f %7.2f %7.2f %9.3f\n", name.c_str(), c.perActivation.size(), median,
            *low, *high, floorMedian > 0 ? median / floorMedian : 0, takerMedian > 0 ? median / takerMedian : 0,
            percentile(c.idlePerSecond, 0.5));
    }
    std::printf("\npassive grabs of the summon shortcut's key (K) on the root window\n");
    for (const std::string &name : g_order) {
        const Collected &c = g_results[name];
        if (!c.summonGrabs.empty())
            std::printf("%-36s %8d\n", name.c_str(), *std::max_element(c.summonGrabs.begin(), c.summonGrabs.end()));
    }
    std::printf("\nratio: each taker's median over floor/qtTrayFollowingActiveWindow's, a Qt tray program that\n"
                "reads the active window, its WM_CLASS and its process on each activation; ÷qt: over\n"
                "floor/qtMinimalTaker's, the minimal Qt program that takes F5 and follows nothing.\n");
}

void registerTakers(int rounds)
{
    const QString other = qEnvironmentVariable("TOBRIN_BENCH_PROGRAM");
    const QString program = other.isEmpty() ? QStringLiteral(TOBRIN_PROGRAM) : other;
    struct Spec {
        std::string name;
        QString program;
        QStringList arguments;
        bool isProgram;
    };
    std::vector<Spec> takers = {
        { "tobrin", program, { u"--startup"_s }, true },
        { "floor/qtTrayFollowingActiveWindow", QStringLiteral(TRAY_FLOOR), { u"--follow-active-window"_s }, false },
        { "floor/qtTray", QStringLiteral(TRAY_FLOOR), {}, false },
        { "floor/qtMinimalTaker", QStringLiteral(QT_KEY_TAKER_FLOOR), {}, false },
    };
    if (const QString earlier = qEnvironmentVariable("TOBRIN_BENCH_EARLIER"); !earlier.isEmpty())
        takers.insert(takers.begin() + 1, { "earlier", earlier, { u"--startup"_s }, true });
    std::vector<tobrin::bench::Kind> kinds;
    for (const Spec &spec : takers) {
        g_order.push_back(spec.name);
        kinds.push_back({ spec.name, [spec](benchmark::State &state) {
                             oneRound(state, spec.name, spec.program, spec.arguments, spec.isProgram);
                         } });
    }
    tobrin::bench::registerRounds(rounds, kinds, benchmark::kSecond, g_roundLoads);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString loadBefore = loadAverage();
    Desktop desktop;
    g_desktop = &desktop;
    registerTakers(tobrin::bench::roundsFromEnvironment(5));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary(loadBefore);
    g_desktop = nullptr;
    return 0;
}

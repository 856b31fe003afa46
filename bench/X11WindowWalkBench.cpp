// Reading the on-screen windows and the running applications on X11, as target resolution does while the
// program itself is in front: a helper process on a connection of its own puts up one large window and N small
// windows of N applications in front of it, and the program's own window is in front of them all. Each
// benchmark's "per_window" counter divides its time by N. Run it as
//   scripts/with-x-display build/ci/bench/X11WindowWalkBench

#include "Tobrin/engine/TargetApplication.h"
#include "Tobrin/platform/sim/SimSystem.h"
#include "Tobrin/platform/x11/X11Services.h"

#include <QCoreApplication>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;
using SteadyClock = std::chrono::steady_clock;

namespace {

const QString kOwnId = u"com.tobrin.app"_s;
constexpr auto kGiveUp = std::chrono::seconds(20);

// Turns the event loop until the condition holds; false when it never does.
template <typename Condition> bool eventually(Condition condition)
{
    const auto start = SteadyClock::now();
    while (!condition()) {
        if (SteadyClock::now() - start > kGiveUp)
            return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The program's services, its own window in front, and the helper's windows behind it.
class Desktop {
public:
    static Desktop *open()
    {
        auto services = x11::X11Services::open();
        if (!services)
            return nullptr;
        return new Desktop(std::move(services));
    }

    x11::X11Services &services() { return *m_services; }

    // Puts up N windows behind the program's own (unless they are up already); false when that fails.
    bool showWindows(int count)
    {
        if (count == m_count)
            return true;
        if (m_helper.state() != QProcess::NotRunning) {
            m_helper.closeWriteChannel();
            m_helper.waitForFinished();
            if (!eventually([this] { return clientCount() <= 1; }))
                return false;
        }
        m_count = -1;
        m_helper.start(QStringLiteral(MANY_WINDOWS), { QString::number(count) });
        if (!m_helper.waitForStarted() || !eventually([this] { return m_helper.canReadLine(); }))
            return false;
        // Managed by the window manager, then the program's own window in front.
        if (!eventually([this, count] { return clientCount() >= count + 2; }))
            return false;
        m_services->windows().activate(m_ownWindow);
        if (!eventually([this] {
                const auto front = m_services->workspace().frontmostApplication();
                return front && front->bundleIdentifier == kOwnId;
            }))
            return false;
        m_count = count;
        return true;
    }

    ~Desktop()
    {
        m_helper.closeWriteChannel();
        m_helper.waitForFinished();
        XCloseDisplay(m_ownDisplay);
    }

private:
    explicit Desktop(std::unique_ptr<x11::X11Services> services)
        : m_services(std::move(services))
        , m_ownDisplay(XOpenDisplay(nullptr))
    {
        m_services->setOwnApplicationId(kOwnId);
        const int screen = DefaultScreen(m_ownDisplay);
        m_ownWindow = XCreateSimpleWindow(m_ownDisplay, RootWindow(m_ownDisplay, screen), 200, 200, 500, 400, 0,
            BlackPixel(m_ownDisplay, screen), WhitePixel(m_ownDisplay, screen));
        XMapWindow(m_ownDisplay, m_ownWindow);
        XSync(m_ownDisplay, False);
        m_helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }

    int clientCount()
    {
        x11::X11Connection &c = m_services->connection();
        return static_cast<int>(c.cardinals(c.root(), c.atom("_NET_CLIENT_LIST"), XA_WINDOW).size());
    }

    std::unique_ptr<x11::X11Services> m_services;
    Display *m_ownDisplay;
    Window m_ownWindow = 0;
    QProcess m_helper;
    int m_count = -1;
};

Desktop *g_desktop = nullptr;

bool prepare(benchmark::State &state, int count)
{
    if (!g_desktop) {
        state.SkipWithError("no X server (run through scripts/with-x-display)");
        return false;
    }
    if (!g_desktop->showWindows(count)) {
        state.SkipWithError("the windows did not come up");
        return false;
    }
    return true;
}

void perWindow(benchmark::State &state, int count)
{
    state.counters["per_window"]
        = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Times one reading of a list, which must name the windows shown and the two the desktop keeps.
template <typename Read> void timeList(benchmark::State &state, int count, const char *missing, Read read)
{
    if (!prepare(state, count))
        return;
    for (auto _ : state) {
        const auto list = read();
        if (list.size() < count + 2) {
            state.SkipWithError(missing);
            break;
        }
        benchmark::DoNotOptimize(list);
    }
    perWindow(state, count);
}

void onScreenWindows(benchmark::State &state, int count)
{
    timeList(state, count, "windows missing from the list",
        [] { return g_desktop->services().windowList().onScreenWindows(); });
}

void runningApplications(benchmark::State &state, int count)
{
    timeList(state, count, "applications missing from the list",
        [] { return g_desktop->services().workspace().runningApplications(); });
}

// The whole resolution: the only window that qualifies is the large one at the back.
void resolveTarget(benchmark::State &state, int count)
{
    if (!prepare(state, count))
        return;
    sim::SimSystem sys;
    sys.processInfo.setBundleIdentifier(kOwnId);
    TargetApplication target(
        g_desktop->services().workspace(), g_desktop->services().windowList(), sys.scheduler, sys.processInfo);
    const std::optional<QString> mine = kOwnId;
    for (auto _ : state) {
        const std::optional<RunningApplication> resolved = target.resolveTargetApplication(mine);
        if (!resolved || resolved->bundleIdentifier != u"Benchlarge") {
            state.SkipWithError("resolved another application than the large window's");
            break;
        }
        benchmark::DoNotOptimize(resolved);
    }
    perWindow(state, count);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::unique_ptr<Desktop> desktop(Desktop::open());
    g_desktop = desktop.get();
    // Grouped by window count, so that the helper puts up each set of windows once.
    for (const int count : { 10, 50, 200 }) {
        const std::string n = "/" + std::to_string(count);
        benchmark::RegisterBenchmark(("onScreenWindows" + n).c_str(), onScreenWindows, count)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("runningApplications" + n).c_str(), runningApplications, count)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("resolveTarget" + n).c_str(), resolveTarget, count)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_desktop = nullptr;
    return 0;
}

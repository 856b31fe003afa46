// One decision of an event tap: for a key the program leaves alone (it must not touch the heap, since it runs for
// every key the user types) and for a bound key, with the trigger and the hand-over to the executor.

#include "Tobrin/engine/ActionExecuting.h"
#include "Tobrin/engine/EventTapManager.h"
#include "Tobrin/engine/RuntimeLog.h"
#include "Tobrin/engine/StatusLine.h"
#include "Tobrin/model/ActionUsageTracker.h"
#include "Tobrin/model/ConfiguredAction.h"
#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/platform/StudioWindowService.h"
#include "Tobrin/platform/TactileService.h"
#include "Tobrin/platform/sim/SimSystem.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Heap allocations are counted twice over: through the replaced global operator new (the standard library and
// our own objects) and, where the C library allows it, through malloc itself, which Qt's strings and containers
// call directly.
namespace {

std::atomic<std::uint64_t> g_newCalls { 0 };
std::atomic<std::uint64_t> g_mallocCalls { 0 };

} // namespace

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#define TOBRIN_COUNT_MALLOC 1
extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *p, std::size_t size);
void __libc_free(void *p);

void *malloc(std::size_t size)
{
    g_mallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void *calloc(std::size_t count, std::size_t size)
{
    g_mallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void *realloc(void *p, std::size_t size)
{
    g_mallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
void free(void *p) { __libc_free(p); }
}
#define TOBRIN_RAW_MALLOC __libc_malloc
#define TOBRIN_RAW_FREE __libc_free
#else
#define TOBRIN_COUNT_MALLOC 0
#define TOBRIN_RAW_MALLOC std::malloc
#define TOBRIN_RAW_FREE std::free
#endif

namespace {

void *counted(std::size_t size)
{
    g_newCalls.fetch_add(1, std::memory_order_relaxed);
    if (void *p = TOBRIN_RAW_MALLOC(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

} // namespace

void *operator new(std::size_t size) { return counted(size); }
void *operator new[](std::size_t size) { return counted(size); }
void operator delete(void *p) noexcept { TOBRIN_RAW_FREE(p); }
void operator delete[](void *p) noexcept { TOBRIN_RAW_FREE(p); }
void operator delete(void *p, std::size_t) noexcept { TOBRIN_RAW_FREE(p); }
void operator delete[](void *p, std::size_t) noexcept { TOBRIN_RAW_FREE(p); }

namespace {

using namespace tobrin;

// Uptime moves on by 0.5 s at every reading, so each press of a bound key is a new one.
class SteppingClock : public Clock {
public:
    QDateTime wallTime() const override { return m_wall; }
    double uptime() const override { return m_now += m_step; }
    void setStep(double step) { m_step = step; }

private:
    QDateTime m_wall = QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
    mutable double m_now = 1000.0;
    double m_step = 0.5;
};

// Queued work (log lines, the status timer) is dropped: it runs after the decision, not in it.
class DroppingScheduler : public Scheduler {
public:
    void nextTurn(Task) override { }
    TimerId after(double, Task) override { return ++m_id; }
    TimerId every(double, Task) override { return ++m_id; }
    void cancel(TimerId) override { }
    void background(Task) override { }
    void logQueue(Task) override { }

private:
    TimerId m_id = 0;
};

struct QuietStudio : StudioWindowService, TactileService {
    void openStudioWindow() override { }
    bool isStudioWindowVisible() const override { return visible; }
    bool isGlobalSummonShortcutEnabled() const override { return true; }
    void triggerKeyPress(const QString &keyId, bool) override { benchmark::DoNotOptimize(keyId.size()); }
    void releaseKey(const QString &keyId) override { benchmark::DoNotOptimize(keyId.size()); }
    bool visible = false;
};

struct CountingExecutor : ActionExecuting {
    void execute(const ConfiguredAction &config) override { benchmark::DoNotOptimize(config.action); }
};

struct Bench {
    Bench()
    {
        manager.setExecutor(&executor);
        profile.setConfig(ConfiguredAction(KeyAction::calculator), FKey::f5);
    }

    sim::SimSystem sys;
    SteppingClock clock;
    DroppingScheduler scheduler;
    QuietStudio studio;
    CountingExecutor executor;
    ActionUsageTracker usage { sys.settings, sys.dataFolder, sys.console, sys.clock };
    KeyProfile profile { sys.settings, sys.dataFolder, sys.console, sys.workspace, usage };
    StatusLine statusLine { scheduler };
    RuntimeLog log { clock, scheduler, sys.dataFolder };
    EventTapManager manager { profile, clock, scheduler, statusLine, log, sys.inputSources, sys.applicationShell,
        studio, studio };
    void showStudio()
    {
        studio.visible = true;
        sys.applicationShell.setActive(true);
    }
};

InputEvent keyDown(std::uint16_t code)
{
    InputEvent e;
    e.type = InputEventType::keyDown;
    e.keyCode = code;
    return e;
}

// Runs the decision for the event and reports the verdict's count and the heap allocations per event.
void decide(benchmark::State &state, Bench &bench, const InputEvent &event, InputVerdict expected, bool mustNotAllocate)
{
    std::uint64_t wrong = 0;
    const std::uint64_t newBefore = g_newCalls.load(std::memory_order_relaxed);
    const std::uint64_t mallocBefore = g_mallocCalls.load(std::memory_order_relaxed);
    for (auto _ : state) {
        const InputVerdict verdict = bench.manager.handleEvent(InputRoad::sessionTap, event);
        wrong += verdict != expected;
        benchmark::DoNotOptimize(verdict);
    }
    const auto perEvent
        = [&](std::uint64_t calls) { return static_cast<double>(calls) / static_cast<double>(state.iterations()); };
    const double news = perEvent(g_newCalls.load(std::memory_order_relaxed) - newBefore);
    const double mallocs = perEvent(g_mallocCalls.load(std::memory_order_relaxed) - mallocBefore);
    state.counters["new/event"] = news;
    if (TOBRIN_COUNT_MALLOC)
        state.counters["malloc/event"] = mallocs;
    if (wrong != 0)
        state.SkipWithError("unexpected verdict");
    else if (mustNotAllocate && (news > 0.0 || mallocs > 0.0))
        state.SkipWithError("a passed-on event allocated");
}

void BM_UnboundKeyPassed(benchmark::State &state)
{
    Bench bench;
    decide(state, bench, keyDown(97), InputVerdict::pass, true); // F6, not bound
}
BENCHMARK(BM_UnboundKeyPassed);

void BM_UnboundKeyPassedAndLit(benchmark::State &state)
{
    Bench bench;
    bench.showStudio();
    decide(state, bench, keyDown(97), InputVerdict::pass, true);
}
BENCHMARK(BM_UnboundKeyPassedAndLit);

void BM_OtherKeyPassedAndLit(benchmark::State &state)
{
    Bench bench;
    bench.showStudio();
    decide(state, bench, keyDown(0), InputVerdict::pass, true); // the letter A
}
BENCHMARK(BM_OtherKeyPassedAndLit);

void BM_BoundKeyTriggered(benchmark::State &state)
{
    Bench bench;
    decide(state, bench, keyDown(96), InputVerdict::swallow, false); // F5: log line, status line, executor
}
BENCHMARK(BM_BoundKeyTriggered);

void BM_BoundKeyDuplicate(benchmark::State &state)
{
    Bench bench;
    bench.clock.setStep(0.0); // every press after the first is absorbed
    decide(state, bench, keyDown(96), InputVerdict::swallow, false);
}
BENCHMARK(BM_BoundKeyDuplicate);

} // namespace

BENCHMARK_MAIN();

// The studio keyboard's work per repaint and per key press: resolving the looks of all 78 keys (what one full
// repaint asks before it paints) and one press through the tactile engine, each with its heap allocations.

#include "Tobrin/model/ActionUsageTracker.h"
#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/platform/ClickSound.h"
#include "Tobrin/platform/HapticFeedback.h"
#include "Tobrin/platform/sim/SimSystem.h"
#include "Tobrin/studio_keyboard/KeyboardModel.h"
#include "Tobrin/studio_keyboard/KeyboardTactileEngine.h"

#include <benchmark/benchmark.h>

#include <array>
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

// The click and the tap as counters, so the figures hold the engine's own work and not a recorder's.
struct CountingFeedback : ClickSound, HapticFeedback {
    SoundId registerSound(const QString &) override { return 1; }
    void play(SoundId) override { ++clicks; }
    void performAlignmentTap() override { ++taps; }
    std::uint64_t clicks = 0;
    std::uint64_t taps = 0;
};

// The keyboard as the studio shows it: a few keys bound, F5 selected, the pointer over Q.
struct Bench {
    Bench()
    {
        profile.setAction(KeyAction::calculator, FKey::f5);
        profile.setAction(KeyAction::finder, FKey::capsLock);
        profile.setAction(KeyAction::screenCapture, FKey::rightOption);
        sys.applicationShell.setActive(true);
        model.setSelectedKey(FKey::f5);
        model.hoverEnter(*studioKeyIndex(u"Q"));
    }

    sim::SimSystem sys;
    ActionUsageTracker usage { sys.settings, sys.dataFolder, sys.console, sys.clock };
    KeyProfile profile { sys.settings, sys.dataFolder, sys.console, sys.workspace, usage };
    CountingFeedback feedback;
    KeyboardTactileEngine engine { profile, sys.settings, sys.scheduler, sys.applicationShell, feedback, feedback };
    KeyboardModel model { profile, engine };
};

struct Allocations {
    std::uint64_t news = g_newCalls.load(std::memory_order_relaxed);
    std::uint64_t mallocs = g_mallocCalls.load(std::memory_order_relaxed);

    void report(benchmark::State &state, const char *unit) const
    {
        const auto per
            = [&](std::uint64_t calls) { return static_cast<double>(calls) / static_cast<double>(state.iterations()); };
        state.counters[std::string("new/") + unit] = per(g_newCalls.load(std::memory_order_relaxed) - news);
        if (TOBRIN_COUNT_MALLOC)
            state.counters[std::string("malloc/") + unit]
                = per(g_mallocCalls.load(std::memory_order_relaxed) - mallocs);
    }
};

void BM_ResolveAllKeyLooks(benchmark::State &state)
{
    Bench bench;
    std::array<KeyLook, kStudioKeyCount> looks;
    const Allocations before;
    for (auto _ : state) {
        bench.model.resolveLooks(looks);
        benchmark::DoNotOptimize(looks.data());
    }
    before.report(state, "repaint");
}
BENCHMARK(BM_ResolveAllKeyLooks);

void BM_EnginePress(benchmark::State &state)
{
    Bench bench;
    const QString keys[] = { QStringLiteral("A"), QStringLiteral("S") };
    std::size_t i = 0;
    const Allocations before;
    for (auto _ : state) {
        bench.engine.triggerKeyPress(keys[i++ % 2], true);
        benchmark::DoNotOptimize(bench.engine.pressedKeyId());
    }
    before.report(state, "press");
    const auto iterations = static_cast<std::uint64_t>(state.iterations());
    if (bench.feedback.clicks != iterations || bench.feedback.taps != iterations)
        state.SkipWithError("a press did not click and tap");
}
BENCHMARK(BM_EnginePress);

} // namespace

BENCHMARK_MAIN();

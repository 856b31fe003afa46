// The studio keyboard's work per repaint and per key press: resolving the looks of all 78 keys (what one full
// repaint asks before it paints) and one press through the tactile engine, each with its heap allocations.

#include "Tobrin/model/ActionUsageTracker.h"
#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/platform/ClickSound.h"
#include "Tobrin/platform/HapticFeedback.h"
#include "Tobrin/platform/sim/SimSystem.h"
#include "Tobrin/studio_keyboard/KeySelection.h"
#include "Tobrin/studio_keyboard/KeyboardModel.h"
#include "Tobrin/studio_keyboard/KeyboardTactileEngine.h"
#include "bench/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <array>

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
        selection.select(FKey::f5);
        model.hoverEnter(*studioKeyIndex(u"Q"));
    }

    sim::SimSystem sys;
    ActionUsageTracker usage { sys.settings, sys.dataFolder, sys.console, sys.clock };
    KeyProfile profile { sys.settings, sys.dataFolder, sys.console, sys.workspace, usage };
    CountingFeedback feedback;
    KeyboardTactileEngine engine { profile, sys.settings, sys.scheduler, sys.applicationShell, sys.studioWindow,
        feedback, feedback };
    KeySelection selection;
    KeyboardModel model { profile, engine, selection };
};

void BM_ResolveAllKeyLooks(benchmark::State &state)
{
    Bench bench;
    std::array<KeyLook, kStudioKeyCount> looks;
    const tobrin::bench::AllocationCount before;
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
    const tobrin::bench::AllocationCount before;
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

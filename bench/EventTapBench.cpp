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
#include "bench/AllocationCounter.h"

#include <benchmark/benchmark.h>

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

private:
    TimerId m_id = 0;
};

struct QuietStudio : StudioWindowService, TactileService {
    void openStudioWindow() override { }
    bool isStudioWindowVisible() const override { return visible; }
    bool isGlobalSummonShortcutEnabled() const override { return true; }
    ObserverId addChangeObserver(std::function<void()>) override { return 0; }
    void removeChangeObserver(ObserverId) override { }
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
    EventTapManager manager { profile, clock, scheduler, statusLine, log, sys.inputSources, sys.accessibility,
        sys.applicationShell, studio, studio };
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
    const tobrin::bench::AllocationCount before;
    for (auto _ : state) {
        const InputVerdict verdict = bench.manager.handleEvent(InputRoad::sessionTap, event);
        wrong += verdict != expected;
        benchmark::DoNotOptimize(verdict);
    }
    const tobrin::bench::AllocationCount::PerIteration allocations = before.report(state, "event");
    if (wrong != 0)
        state.SkipWithError("unexpected verdict");
    else if (mustNotAllocate && (allocations.news > 0.0 || allocations.mallocs > 0.0))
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

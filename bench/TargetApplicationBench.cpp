// Choosing where the executor's keys go. The common case, another application in front, must stay a comparison
// of two identifiers before the work runs; the window walk runs only while the program itself is in front.

#include "Tobrin/engine/TargetApplication.h"
#include "Tobrin/platform/sim/SimSystem.h"

#include <benchmark/benchmark.h>

using namespace tobrin;

namespace {

RunningApplication app(const QString &bundleId, std::int64_t pid, ActivationPolicy policy = ActivationPolicy::regular)
{
    RunningApplication a;
    a.bundleIdentifier = bundleId;
    a.processIdentifier = pid;
    a.activationPolicy = policy;
    return a;
}

void BM_PrepareWithAnotherApplicationInFront(benchmark::State &state)
{
    sim::SimSystem sys;
    TargetApplication target(sys.workspace, sys.windows, sys.scheduler, sys.processInfo);
    sys.workspace.setFrontmostApplication(app(QStringLiteral("com.apple.Safari"), 200), false);
    int ran = 0;
    for (auto _ : state)
        target.prepareTargetAppIfTobrinActive([&ran] { ++ran; });
    benchmark::DoNotOptimize(ran);
}
BENCHMARK(BM_PrepareWithAnotherApplicationInFront);

// The program in front of N small or agent windows, with the only qualifying window last.
void BM_ResolveWithTheProgramInFront(benchmark::State &state)
{
    sim::SimSystem sys;
    TargetApplication target(sys.workspace, sys.windows, sys.scheduler, sys.processInfo);
    const auto count = state.range(0);
    QList<RunningApplication> running { app(QStringLiteral("com.tobrin.app"), 1) };
    QList<WindowInfo> windows;
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t pid = 100 + i;
        running.append(app(QStringLiteral("com.example.Agent%1").arg(i), pid, ActivationPolicy::accessory));
        windows.append({ .ownerProcessIdentifier = pid, .layer = 0, .bounds = QRectF(0, 0, 400, 300) });
    }
    running.append(app(QStringLiteral("com.apple.Safari"), 99));
    windows.append({ .ownerProcessIdentifier = 99, .layer = 0, .bounds = QRectF(0, 0, 1200, 800) });
    sys.workspace.setRunningApplications(running);
    sys.windows.setWindows(windows);
    sys.workspace.setFrontmostApplication(running.first(), false);
    const std::optional<QString> mine = QStringLiteral("com.tobrin.app");
    for (auto _ : state)
        benchmark::DoNotOptimize(target.resolveTargetApplication(mine));
    state.SetComplexityN(count);
}
BENCHMARK(BM_ResolveWithTheProgramInFront)->RangeMultiplier(4)->Range(4, 256)->Complexity();

} // namespace

BENCHMARK_MAIN();

// The profile store's key-press lookup, and the loading and editing of a large mappings file.

#include "Tobrin/model/ActionUsageTracker.h"
#include "Tobrin/model/ConfiguredActionJson.h"
#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/platform/sim/SimSystem.h"
#include "bench/LargeMappingsFile.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;
using tobrin::bench::largeMappingsFile;

// Every heap allocation of the process passes through malloc, calloc or realloc (operator new and Qt's containers
// both end there), so counting them here counts all of them.
extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *pointer, std::size_t size);
void __libc_free(void *pointer);
}

namespace {
std::atomic<std::uint64_t> g_allocations { 0 };
} // namespace

extern "C" {
void *malloc(std::size_t size) noexcept
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void *calloc(std::size_t count, std::size_t size) noexcept
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void *realloc(void *pointer, std::size_t size) noexcept
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}
void free(void *pointer) noexcept { __libc_free(pointer); }
}

namespace {

// An application known only by its bundle identifier.
RunningApplication application(const QString &bundleId)
{
    RunningApplication app;
    app.bundleIdentifier = bundleId;
    return app;
}

struct Store {
    sim::SimSystem sys;
    ActionUsageTracker usage { sys.settings, sys.dataFolder, sys.console, sys.clock };
    std::unique_ptr<KeyProfile> profile;

    explicit Store(const QByteArray &mappings)
    {
        sys.dataFolder.writeAtomically(u"profiles_mappings.json"_s, mappings);
        profile = std::make_unique<KeyProfile>(sys.settings, sys.dataFolder, sys.console, sys.workspace, usage);
    }
};

void reportAllocations(benchmark::State &state, std::uint64_t before)
{
    state.counters["allocs/op"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
}

// One key press: the frontmost application's profile binds the key (found at the first step), the key falls
// through to the all-applications profile, or nothing is bound and every step is tried.
void BM_LookupAtKeyPress(benchmark::State &state)
{
    Store store(QJsonDocument(QJsonObject {
                                  { u"safari"_s, QJsonObject { { u"F5"_s, u"new_browser_tab"_s } } },
                                  { u"global"_s, QJsonObject { { u"F6"_s, u"notes"_s } } },
                              })
                    .toJson());
    // A few added applications ahead of the frontmost one's profile make the walk realistic.
    for (int i = 0; i < 5; ++i)
        store.profile->addAppProfile(u"App"_s, u"com.example.app%1"_s.arg(i), u"app"_s);
    store.profile->setCurrentProfile(AppProfile::global());
    store.sys.workspace.setFrontmostApplication(application(u"com.apple.Safari"_s));
    const FKey key = std::array { FKey::f5, FKey::f6, FKey::f7 }[static_cast<std::size_t>(state.range(0))];

    const std::uint64_t before = g_allocations.load();
    for (auto _ : state) {
        std::optional<ConfiguredAction> found = store.profile->runtimeCustomConfig(key);
        benchmark::DoNotOptimize(found);
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_LookupAtKeyPress)->ArgName("frontmost0_global1_none2")->DenseRange(0, 2);

// Creating the store reads and indexes a file of 200 application profiles with 16 bound keys each.
void BM_LoadMappingsFile(benchmark::State &state)
{
    sim::SimSystem sys;
    ActionUsageTracker usage(sys.settings, sys.dataFolder, sys.console, sys.clock);
    const QByteArray file = largeMappingsFile(static_cast<int>(state.range(0)), 16);
    sys.dataFolder.writeAtomically(u"profiles_mappings.json"_s, file);
    const std::uint64_t before = g_allocations.load();
    for (auto _ : state) {
        KeyProfile profile(sys.settings, sys.dataFolder, sys.console, sys.workspace, usage);
        benchmark::DoNotOptimize(profile.profileMappings().size());
        if (profile.profileMappings().size() != static_cast<std::size_t>(state.range(0)) + 1)
            state.SkipWithError("the file did not load whole");
    }
    reportAllocations(state, before);
    state.counters["fileBytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_LoadMappingsFile)->Arg(200)->Unit(benchmark::kMillisecond);

// What the start does with the mappings file of 5,000, 50,000 or 200,000 application profiles with two bound keys
// each: the store reads it, and every profile with bindings is offered again, named from its desktop entry (a few
// of them installed). The time should grow with the file, not faster.
void BM_StartWithProfiles(benchmark::State &state)
{
    sim::SimSystem sys;
    ActionUsageTracker usage(sys.settings, sys.dataFolder, sys.console, sys.clock);
    const int profiles = static_cast<int>(state.range(0));
    const QByteArray file = largeMappingsFile(profiles, 2);
    sys.dataFolder.writeAtomically(u"profiles_mappings.json"_s, file);
    for (int i = 1; i <= 100; ++i) {
        sys.applicationFolders.addFile(u"/usr/share/applications/com.example.app%1.desktop"_s.arg(i * 7),
            "[Desktop Entry]\nType=Application\nName=App\nExec=app\n");
    }
    for (auto _ : state) {
        KeyProfile profile(sys.settings, sys.dataFolder, sys.console, sys.workspace, usage);
        profile.offerStoredProfiles(sys.applicationFolders);
        if (profile.availableProfiles().size() != AppProfile::presets().size() + profiles)
            state.SkipWithError("not every profile was offered");
    }
    state.counters["fileBytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_StartWithProfiles)->Arg(5000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);

// One edit of a file of 500 or 5,000 application profiles with 16 bound keys each, as the views make at every
// keystroke: what it costs the calling (UI) thread, while the folder writes on its own thread as on the desktop
// (the cost should not grow with the profiles). Ten edits in a burst show how many times the file itself was
// written.
void BM_EditLargeMappingsFile(benchmark::State &state)
{
    Store store(largeMappingsFile(static_cast<int>(state.range(0)), 16));
    store.sys.dataFolder.setWritesInBackground(true);
    const QString name = u"profiles_mappings.json"_s;
    const int burst = static_cast<int>(state.range(1));
    int edit = 0;
    int bursts = 0;
    int writes = 0;
    store.sys.dataFolder.flushWrites();
    int before = store.sys.dataFolder.writesBegun(name);
    for (auto _ : state) {
        for (int i = 0; i < burst; ++i) {
            store.profile->setConfig(ConfiguredAction(ConfiguredActionFields {
                                         .action = KeyAction::textSnippet, .textSnippet = u"edit %1"_s.arg(++edit) }),
                FKey::f5);
        }
        state.PauseTiming();
        store.sys.dataFolder.flushWrites();
        writes += store.sys.dataFolder.writesBegun(name) - before;
        before = store.sys.dataFolder.writesBegun(name);
        ++bursts;
        state.ResumeTiming();
    }
    state.counters["fileWrites/burst"] = static_cast<double>(writes) / bursts;
}
BENCHMARK(BM_EditLargeMappingsFile)
    ->ArgNames({ "profiles", "edits" })
    ->Args({ 500, 1 })
    ->Args({ 5000, 1 })
    ->Args({ 5000, 10 })
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

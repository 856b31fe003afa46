// The clipboard history polls the pasteboard twice a second for the life of the program: a poll that finds
// nothing new must cost next to nothing. A poll that records a copy rewrites the stored list of 40 entries.

#include "bench/ClipboardHistoryWorld.h"

#include <benchmark/benchmark.h>

using namespace tobrin;

namespace {

struct World : ClipboardHistoryWorld {

    World()
    {
        for (int i = 0; i < ClipboardHistoryManager::kMaxItems; ++i)
            history.addClipManually(QStringLiteral("entry %1 with a line of ordinary copied text").arg(i));
    }
};

void BM_PollUnchanged(benchmark::State &state)
{
    World w;
    for (auto _ : state)
        w.history.checkForNewClips();
    benchmark::DoNotOptimize(w.history.items().size());
}
BENCHMARK(BM_PollUnchanged);

// Each poll finds a new text: measured, compared with all 40 entries, recorded, cut and stored.
void BM_PollChanged(benchmark::State &state)
{
    World w;
    const QStringList texts { QStringLiteral("https://example.org/a/path?query=1"),
        QStringLiteral("int main() { return 0; }\n"), QStringLiteral("a copied sentence of some length, twice over") };
    qsizetype i = 0;
    for (auto _ : state) {
        w.sys.pasteboard.copyFromOtherProgram(texts[i++ % texts.size()]);
        w.history.checkForNewClips();
        // The measuring, off the main thread on a desktop, and the recording on the next turn.
        w.sys.scheduler.runDue();
    }
    benchmark::DoNotOptimize(w.history.items().size());
}
BENCHMARK(BM_PollChanged);

} // namespace

BENCHMARK_MAIN();

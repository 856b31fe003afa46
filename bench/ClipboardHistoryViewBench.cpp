// The clipboard panel filters the whole history on every keystroke in its search field: typing must never wait on
// it. One iteration is one keystroke over 40 entries of ordinary copied text.

#include "Tobrin/panels/ClipboardHistoryPresenter.h"
#include "bench/ClipboardHistoryWorld.h"

#include <benchmark/benchmark.h>

using namespace tobrin;

namespace {

struct World : ClipboardHistoryWorld {
    ClipboardHistoryPresenter view { history, {}, {} };

    World()
    {
        for (int i = 0; i < ClipboardHistoryManager::kMaxItems; ++i) {
            history.addClipManually(
                QStringLiteral("Entry %1: https://example.org/path/%1?q=Some Mixed Case Text, and a line more\n")
                    .arg(i));
        }
    }
};

// Typing "mixed case" one letter at a time, then erasing it, over and over.
void BM_FilterPerKeystroke(benchmark::State &state)
{
    World w;
    const QString typed = QStringLiteral("mixed case");
    qsizetype length = 0;
    int direction = 1;
    for (auto _ : state) {
        length += direction;
        if (length == typed.size() || length == 0)
            direction = -direction;
        w.view.setSearchText(typed.left(length));
        benchmark::DoNotOptimize(w.view.filteredItems().size());
    }
}
BENCHMARK(BM_FilterPerKeystroke);

// The first keystroke after a new copy arrived: the folded texts of the others are kept, the new one is folded.
void BM_FilterAfterANewCopy(benchmark::State &state)
{
    World w;
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.view.setSearchText({});
        w.history.addClipManually(QStringLiteral("new copy %1").arg(i++));
        state.ResumeTiming();
        w.view.setSearchText(QStringLiteral("m"));
        benchmark::DoNotOptimize(w.view.filteredItems().size());
    }
}
BENCHMARK(BM_FilterAfterANewCopy);

} // namespace

BENCHMARK_MAIN();

// Opening the clipboard history panel on a full history (as many entries as it keeps): from the panel's content
// being made to its first painted frame, on the offscreen platform or a real display. One iteration opens the
// panel once. Also: a copy arriving while the panel is open, which redraws the list.

#include "Tobrin/panels/ClipboardHistoryPresenter.h"
#include "Tobrin/panels/widgets/ClipboardHistoryWidget.h"
#include "bench/ClipboardHistoryWorld.h"
#include "bench/WidgetBenchMain.h"

#include <QPixmap>

#include <benchmark/benchmark.h>

using namespace tobrin;

namespace {

// A full history of ordinary copies: one and two lines, links, code.
void fill(ClipboardHistoryManager &history)
{
    for (int i = 0; i < ClipboardHistoryManager::kMaxItems; ++i) {
        history.addClipManually(i % 2 == 0
                ? QStringLiteral("Entry %1: https://example.org/path/%1?q=Some Mixed Case Text").arg(i)
                : QStringLiteral("int entry%1() {\n    return %1; // a line long enough to wrap in the row\n}").arg(i));
    }
}

void BM_OpenFullHistory(benchmark::State &state)
{
    ClipboardHistoryWorld w;
    fill(w.history);
    for (auto _ : state) {
        ClipboardHistoryPresenter presenter(w.history, {}, {});
        ClipboardHistoryWidget widget(presenter);
        widget.show();
        const QPixmap frame = widget.grab();
        benchmark::DoNotOptimize(frame.width());
    }
    state.SetLabel("40 entries, 25 rows");
}
BENCHMARK(BM_OpenFullHistory)->Unit(benchmark::kMillisecond);

void BM_CopyWhileOpen(benchmark::State &state)
{
    ClipboardHistoryWorld w;
    fill(w.history);
    ClipboardHistoryPresenter presenter(w.history, {}, {});
    ClipboardHistoryWidget widget(presenter);
    widget.show();
    int i = 0;
    for (auto _ : state) {
        w.history.addClipManually(QStringLiteral("copy %1").arg(i++));
        const QPixmap frame = widget.grab();
        benchmark::DoNotOptimize(frame.width());
    }
}
BENCHMARK(BM_CopyWhileOpen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return tobrin::bench::runWidgetBenchmarks(argc, argv); }

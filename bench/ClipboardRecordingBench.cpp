// Recording a large copy in the clipboard history: the time the main thread spends on it, from the poll that sees
// the copy to the entry in the list, with 40 earlier entries of the same size. The reading of the text, its
// measuring against the other entries and the file's writing happen off the main thread and are not counted;
// their time is given as offThread_ms. Copies above 1 MB are kept only as far as 1 MB.

#include "bench/ClipboardHistoryWorld.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>

using namespace tobrin;

namespace {

// Keeps main-thread and background work apart, so that each can be timed on its own. Timers never fire: the
// benchmark polls by hand.
class SplitScheduler : public Scheduler {
public:
    void nextTurn(Task task) override { m_main.push_back(std::move(task)); }
    TimerId after(double, Task) override { return ++m_ids; }
    TimerId every(double, Task) override { return ++m_ids; }
    void cancel(TimerId) override { }
    void background(Task task) override { m_background.push_back(std::move(task)); }

    static void runAll(std::deque<Task> &tasks)
    {
        while (!tasks.empty()) {
            Task task = std::move(tasks.front());
            tasks.pop_front();
            task();
        }
    }
    std::deque<Task> m_main;
    std::deque<Task> m_background;

private:
    TimerId m_ids = 0;
};

struct World {
    SplitScheduler scheduler;
    ClipboardHistoryWorld world { &scheduler };
    sim::SimSystem &sys = world.sys;
    ClipboardHistoryManager &history = world.history;

    World() { sys.dataFolder.setWritesInBackground(true); }
};

// Text of the size, different for each n, of ordinary words and lines.
QString copyOf(qsizetype bytes, int n)
{
    QString text = QStringLiteral("copy %1: ").arg(n);
    const QString line = QStringLiteral("The quick brown fox jumps over the lazy dog, and copies it again.\n");
    text.reserve(bytes + line.size());
    while (text.size() < bytes)
        text += line;
    text.truncate(bytes);
    return text;
}

void BM_RecordCopy(benchmark::State &state)
{
    const qsizetype bytes = state.range(0) * 1024 * 1024;
    World w;
    int n = 0;
    double offThread = 0;
    auto record = [&](bool timed) {
        w.sys.pasteboard.copyFromOtherProgram(copyOf(bytes, n++));
        const auto start = std::chrono::steady_clock::now();
        w.history.checkForNewClips();
        const auto read = std::chrono::steady_clock::now();
        SplitScheduler::runAll(w.scheduler.m_background);
        const auto measured = std::chrono::steady_clock::now();
        SplitScheduler::runAll(w.scheduler.m_main);
        const auto end = std::chrono::steady_clock::now();
        if (timed) {
            state.SetIterationTime(std::chrono::duration<double>((read - start) + (end - measured)).count());
            offThread += std::chrono::duration<double, std::milli>(measured - read).count();
        }
    };
    // 40 entries of this size first, as a history that has held such copies for a while.
    for (int i = 0; i < ClipboardHistoryManager::kMaxItems; ++i)
        record(false);
    for (auto _ : state)
        record(true);
    w.sys.dataFolder.flushWrites();
    state.counters["offThread_ms"] = offThread / static_cast<double>(state.iterations());
    state.counters["kept_bytes"] = static_cast<double>(w.history.items().first().text.toUtf8().size());
}
BENCHMARK(BM_RecordCopy)->Arg(1)->Arg(10)->Arg(50)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

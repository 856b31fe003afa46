// The two lists of installed applications (the open-application card's chooser and the add-application sheet)
// with 5,000 and 10,000 entries: what the user interface thread spends when the scanned list arrives and is shown,
// and on each keystroke of a search with its repaint. The scan itself runs on a worker and is not timed.

#include "Tobrin/configuration_views/widgets/OpenApplicationCard.h"
#include "Tobrin/main_window/widgets/AddAppSheet.h"
#include "Tobrin/model/ActionUsageTracker.h"
#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/platform/Scheduler.h"
#include "Tobrin/platform/sim/SimSystem.h"
#include "bench/WidgetBenchMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>

#include <deque>

using namespace tobrin;
using namespace Qt::Literals::StringLiterals;

namespace {

// Keeps the worker's tasks apart from the main thread's turns, so that only the turns are timed.
class SplitScheduler : public Scheduler {
public:
    void nextTurn(Task task) override { m_turns.push_back(std::move(task)); }
    TimerId after(double, Task) override { return 0; }
    TimerId every(double, Task) override { return 0; }
    void cancel(TimerId) override { }
    void background(Task task) override { m_background.push_back(std::move(task)); }

    void runBackground()
    {
        while (!m_background.empty()) {
            Task task = std::move(m_background.front());
            m_background.pop_front();
            task();
        }
    }
    void runTurns()
    {
        while (!m_turns.empty()) {
            Task task = std::move(m_turns.front());
            m_turns.pop_front();
            task();
        }
    }

private:
    std::deque<Task> m_background;
    std::deque<Task> m_turns;
};

// N applications in the system folder, with names to search in.
struct ListWorld {
    explicit ListWorld(int count)
    {
        for (int i = 0; i < count; ++i) {
            sys.applicationFolders.addFile(u"/usr/share/applications/org.example.App%1.desktop"_s.arg(i),
                "[Desktop Entry]\nType=Application\nName=Application " + QByteArray::number(i % 997) + " Tool "
                    + QByteArray::number(i) + "\nExec=app\nIcon=org.example.App\n");
        }
    }
    sim::SimSystem sys;
    ActionUsageTracker usage { sys.settings, sys.dataFolder, sys.console, sys.clock };
    KeyProfile keyProfile { sys.settings, sys.dataFolder, sys.console, sys.workspace, usage };
    SplitScheduler scheduler;
};

// "tool 12" typed one letter at a time, then erased, over and over: the search text of the next keystroke.
class Typing {
public:
    QString next()
    {
        m_length += m_direction;
        if (m_length == m_typed.size() || m_length == 0)
            m_direction = -m_direction;
        return m_typed.left(m_length);
    }

private:
    QString m_typed = u"tool 12"_s;
    qsizetype m_length = 0;
    int m_direction = 1;
};

// Shows what was asked for now, as the event loop would before the next keystroke.
void paintNow(QWidget &window)
{
    window.repaint();
    QCoreApplication::processEvents();
}

void BM_ChooserOpens(benchmark::State &state)
{
    ListWorld w(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        InstalledApplicationChooser chooser(w.keyProfile, w.sys.applicationFolders, w.scheduler, FKey::f5);
        OpenApplicationCard card(std::make_unique<OpenApplicationCardPresenter>(w.keyProfile, chooser));
        card.resize(420, 600);
        card.show();
        QTest::mouseClick(&card.header(), Qt::LeftButton, {}, card.header().rect().center());
        w.scheduler.runBackground();
        paintNow(card);
        state.ResumeTiming();
        // The scanned list arrives and is shown.
        w.scheduler.runTurns();
        paintNow(card);
    }
}
BENCHMARK(BM_ChooserOpens)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ChooserFiltersPerKeystroke(benchmark::State &state)
{
    ListWorld w(static_cast<int>(state.range(0)));
    InstalledApplicationChooser chooser(w.keyProfile, w.sys.applicationFolders, w.scheduler, FKey::f5);
    OpenApplicationCard card(std::make_unique<OpenApplicationCardPresenter>(w.keyProfile, chooser));
    card.resize(420, 600);
    card.show();
    QTest::mouseClick(&card.header(), Qt::LeftButton, {}, card.header().rect().center());
    w.scheduler.runBackground();
    w.scheduler.runTurns();
    paintNow(card);
    Typing typing;
    for (auto _ : state) {
        chooser.setAppSearchText(typing.next());
        paintNow(card);
    }
}
BENCHMARK(BM_ChooserFiltersPerKeystroke)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SheetOpens(benchmark::State &state)
{
    ListWorld w(static_cast<int>(state.range(0)));
    QWidget host;
    host.resize(800, 600);
    host.show();
    for (auto _ : state) {
        state.PauseTiming();
        AddAppSheet sheet(
            std::make_unique<AddAppSheetPresenter>(w.keyProfile, w.sys.applicationFolders, w.scheduler), &host);
        sheet.show();
        w.scheduler.runBackground();
        paintNow(sheet);
        state.ResumeTiming();
        w.scheduler.runTurns();
        paintNow(sheet);
    }
}
BENCHMARK(BM_SheetOpens)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SheetFiltersPerKeystroke(benchmark::State &state)
{
    ListWorld w(static_cast<int>(state.range(0)));
    QWidget host;
    host.resize(800, 600);
    host.show();
    AddAppSheet sheet(
        std::make_unique<AddAppSheetPresenter>(w.keyProfile, w.sys.applicationFolders, w.scheduler), &host);
    sheet.show();
    w.scheduler.runBackground();
    w.scheduler.runTurns();
    paintNow(sheet);
    Typing typing;
    for (auto _ : state) {
        sheet.presenter().setSearchText(typing.next());
        paintNow(sheet);
    }
}
BENCHMARK(BM_SheetFiltersPerKeystroke)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return tobrin::bench::runWidgetBenchmarks(argc, argv, tobrin::bench::BenchDisplay::offscreenAlways);
}

// One keystroke in the action picker's search field: the text changes, the catalogue is ranked afresh and the
// results are turned into the list's entries.

#include "Tobrin/configuration_views/ActionPickerPresenter.h"
#include "Tobrin/engine/ActionExecuting.h"
#include "Tobrin/engine/ShortcutPlaying.h"
#include "Tobrin/model/ActionUsageTracker.h"
#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/platform/sim/SimSystem.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;

namespace {

// The benchmark measures drawing and searching; nothing runs or plays.
class NoExecutor : public ActionExecuting, public ShortcutPlaying {
public:
    void execute(const ConfiguredAction &) override { }
    void executeMultiKeyShortcuts(const QList<CustomShortcut> &, MultiKeyPlaybackMode) override { }
};

struct Picker {
    sim::SimSystem sys;
    ActionUsageTracker usage { sys.settings, sys.dataFolder, sys.console, sys.clock };
    KeyProfile profile { sys.settings, sys.dataFolder, sys.console, sys.workspace, usage };
    NoExecutor executor;
    ActionPickerPresenter presenter { profile, usage, executor, executor, sys.scheduler, FKey::f5 };
};

void searchKeystroke(benchmark::State &state, QString typed)
{
    Picker picker;
    // Alternate between the text and one letter less, as typing and deleting do.
    const QString shorter = typed.chopped(1);
    bool full = true;
    qsizetype shown = 0;
    for (auto _ : state) {
        picker.presenter.setSearchText(full ? typed : shorter);
        shown += picker.presenter.searchResults().entries.size();
        full = !full;
    }
    benchmark::DoNotOptimize(shown);
}

BENCHMARK_CAPTURE(searchKeystroke, shortWord, u"sc"_s)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(searchKeystroke, twoWords, u"snap window le"_s)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(searchKeystroke, noMatch, u"zzqxw"_s)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

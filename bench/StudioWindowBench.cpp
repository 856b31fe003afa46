// How long the studio window takes from construction to its first painted frame on the offscreen platform,
// beside an empty window of the same size built and painted in the same run.

#include "Tobrin/app/AppDelegate.h"
#include "Tobrin/app/BackgroundModeManager.h"
#include "Tobrin/app/BatteryHelper.h"
#include "Tobrin/engine/AccessibilityHelper.h"
#include "Tobrin/engine/ActionExecuting.h"
#include "Tobrin/engine/EventTapManager.h"
#include "Tobrin/engine/FnKeyModeHelper.h"
#include "Tobrin/engine/RuntimeLog.h"
#include "Tobrin/engine/ShortcutPlaying.h"
#include "Tobrin/engine/StatusLine.h"
#include "Tobrin/main_window/MainContentPresenter.h"
#include "Tobrin/main_window/StudioPresenters.h"
#include "Tobrin/main_window/widgets/MainContentView.h"
#include "Tobrin/model/ActionUsageTracker.h"
#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/platform/sim/SimSystem.h"
#include "Tobrin/studio_keyboard/KeyboardTactileEngine.h"
#include "bench/WidgetBenchMain.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

using namespace tobrin;

namespace {

// The benchmark measures drawing and searching; nothing runs or plays.
class IdleExecutor : public ActionExecuting, public ShortcutPlaying {
public:
    void execute(const ConfiguredAction &) override { }
    void executeMultiKeyShortcuts(const QList<CustomShortcut> &, MultiKeyPlaybackMode) override { }
};

// The objects the window reads, on the simulated system, built once.
struct Machine {
    // Members are built from top to bottom and destroyed from bottom to top, and each initializer
    // uses members declared above it. Keep that order: moving profile above usage, for instance,
    // would hand it an object that is not yet constructed.
    sim::SimSystem sys;
    ActionUsageTracker usage { sys.settings, sys.dataFolder, sys.console, sys.clock };
    RuntimeLog log { sys.clock, sys.scheduler, sys.dataFolder };
    StatusLine statusLine { sys.scheduler };
    KeyProfile profile { sys.settings, sys.dataFolder, sys.console, sys.workspace, usage };
    BackgroundModeManager background { sys.applicationShell, sys.settings, sys.loginItems, sys.scripts, sys.processInfo,
        sys.clock, sys.scheduler, log };
    // Draws on profile, statusLine, log and background as well as the simulated system, so it has
    // to stay below all four.
    EventTapManager eventTap { profile, sys.clock, sys.scheduler, statusLine, log, sys.inputSources, sys.accessibility,
        sys.applicationShell, background, sys.tactile };
    FnKeyModeHelper fnKeyMode { sys.processes, sys.fnKeyPreference, sys.console };
    AccessibilityHelper accessibility { sys.accessibility, sys.scripts, sys.scheduler };
    BatteryHelper battery { sys.powerSource, sys.scheduler };
    KeyboardTactileEngine tactile { profile, sys.settings, sys.scheduler, sys.applicationShell, sys.studioWindow,
        sys.clickSound, sys.haptics, {} };
    IdleExecutor executor;

    // Designated initializers must follow the order in which MainWindowServices declares its
    // fields. The one executor fills both the executor and shortcutPlayer roles, since it
    // implements both interfaces.
    MainWindowServices services()
    {
        return { .profile = profile,
            .interception = eventTap.state(),
            .statusLine = statusLine,
            .fnHelper = fnKeyMode,
            .batteryHelper = battery,
            .bgManager = background,
            .accessibility = accessibility,
            .workspace = sys.workspace,
            .usage = usage,
            .executor = executor,
            .shortcutPlayer = executor,
            .scheduler = sys.scheduler,
            .applicationFolders = sys.applicationFolders };
    }
};

Machine &machine()
{
    // Constructed on the first call, which comes from a running benchmark and so after the
    // QApplication exists. Later windows share it, so state one window leaves in it is there for
    // the next.
    static Machine m;
    return m;
}

// The function make must return a new widget without a parent, because the caller takes ownership
// of it. The image is allocated once, outside the timed loop.
void firstFrame(benchmark::State &state, const std::function<QWidget *()> &make)
{
    QImage frame(MainContentPresenter::idealSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Deleted at the end of each iteration, so the measured time includes tearing the window
        // down as well as building and painting it.
        std::unique_ptr<QWidget> window(make());
        window->resize(MainContentPresenter::idealSize);
        // Rendering needs no show(): Qt lays out and paints a hidden widget into the image.
        window->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}

void BM_EmptyWindowFirstFrame(benchmark::State &state)
{
    firstFrame(state, [] { return new QWidget; });
}
BENCHMARK(BM_EmptyWindowFirstFrame)->Unit(benchmark::kMillisecond);

void BM_StudioWindowFirstFrame(benchmark::State &state)
{
    firstFrame(state, [] {
        Machine &m = machine();
        // The presenters are composed with the window, as on its first opening, and go with it.
        auto *presenters = new StudioPresenters(m.services(), m.tactile);
        auto *window = new MainContentView(*presenters);
        // The view takes the presenters by reference, so they exist first and are parented
        // afterwards. As children they are deleted after the body of the view's own destructor has
        // run; without a parent, every iteration would leak a set.
        presenters->setParent(window);
        return window;
    });
}
BENCHMARK(BM_StudioWindowFirstFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Replaces even a QT_QPA_PLATFORM set by the caller, such as xcb.
    return tobrin::bench::runWidgetBenchmarks(argc, argv, tobrin::bench::BenchDisplay::offscreenAlways);
}

// Painting the studio keyboard on the offscreen platform at device pixel ratio 1 and 2: a full repaint at the
// studio's width, and the repaint after the pointer moves from one key to the next (only those keys).

#include "Tobrin/model/ActionUsageTracker.h"
#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/platform/sim/SimSystem.h"
#include "Tobrin/studio_keyboard/KeySelection.h"
#include "Tobrin/studio_keyboard/KeyboardModel.h"
#include "Tobrin/studio_keyboard/KeyboardTactileEngine.h"
#include "Tobrin/studio_keyboard/widgets/MacBookAirKeyboardView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

using namespace tobrin;

namespace {

// The keyboard at the studio's largest width, F4 selected as the studio opens, with a bound key.
struct Studio {
    Studio()
    {
        profile.setAction(KeyAction::mute, FKey::f5);
        selection.select(FKey::f4);
        view.resize(840, 300);
        view.show();
        QCoreApplication::processEvents();
    }

    sim::SimSystem sys;
    ActionUsageTracker usage { sys.settings, sys.dataFolder, sys.console, sys.clock };
    KeyProfile profile { sys.settings, sys.dataFolder, sys.console, sys.workspace, usage };
    KeyboardTactileEngine engine { profile, sys.settings, sys.scheduler, sys.applicationShell, sys.studioWindow,
        sys.clickSound, sys.haptics };
    KeySelection selection;
    KeyboardModel model { profile, engine, selection };
    MacBookAirKeyboardView view { model };
};

void fullRepaint(benchmark::State &state, double ratio)
{
    Studio studio;
    QImage image(studio.view.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        studio.view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_FullRepaintRatio1(benchmark::State &state) { fullRepaint(state, 1.0); }
void BM_FullRepaintRatio2(benchmark::State &state) { fullRepaint(state, 2.0); }

// The pointer goes from J to K and back: the model changes two keys' looks, and only their region is painted.
void hoverRepaint(benchmark::State &state, double ratio)
{
    Studio studio;
    QImage image(studio.view.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    const int j = *studioKeyIndex(u"J");
    const int k = *studioKeyIndex(u"K");
    const double reach = 24.0;
    const QRegion region = QRegion(studio.view.keyRect(j).adjusted(-reach, -reach, reach, reach).toAlignedRect())
        + QRegion(studio.view.keyRect(k).adjusted(-reach, -reach, reach, reach).toAlignedRect());
    bool onJ = false;
    for (auto _ : state) {
        onJ = !onJ;
        studio.model.hoverLeave();
        studio.model.hoverEnter(onJ ? j : k);
        studio.view.render(&image, QPoint(), region);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_HoverRepaintRatio1(benchmark::State &state) { hoverRepaint(state, 1.0); }
void BM_HoverRepaintRatio2(benchmark::State &state) { hoverRepaint(state, 2.0); }

} // namespace

BENCHMARK(BM_FullRepaintRatio1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRepaintRatio2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoverRepaintRatio1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoverRepaintRatio2)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

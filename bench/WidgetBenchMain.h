#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

namespace tobrin::bench {

// Where a widget benchmark draws: offscreen unless told otherwise (QT_QPA_PLATFORM=xcb under scripts/with-x-display
// measures a real display), or always offscreen, for figures that must not depend on a display.
enum class BenchDisplay { offscreenByDefault, offscreenAlways };

// Runs the benchmarks of a program that makes widgets.
inline int runWidgetBenchmarks(int argc, char **argv, BenchDisplay display = BenchDisplay::offscreenByDefault)
{
    if (display == BenchDisplay::offscreenAlways || qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace tobrin::bench

#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

namespace tobrin::bench {

// Runs the benchmarks of a program that makes widgets. Offscreen unless told otherwise: QT_QPA_PLATFORM=xcb under
// scripts/with-x-display measures a real display.
inline int runWidgetBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace tobrin::bench

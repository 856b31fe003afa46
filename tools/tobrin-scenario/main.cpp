#include "ScenarioRunner.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

// Drives the program's core on the simulated system from a scenario file and prints what happened.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    const bool quiet = args.removeAll(QStringLiteral("--quiet")) > 0;
    if (args.size() != 1 || args.first().startsWith(u'-')) {
        std::fputs("usage: tobrin-scenario [--quiet] FILE.json\n", stderr);
        return 2;
    }

    tobrin::scenario::ScenarioRunner runner([quiet](const QByteArray &line) {
        if (!quiet) {
            std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
            std::fputc('\n', stdout);
        }
    });
    const auto outcome = runner.runFile(args.first());
    if (outcome != tobrin::scenario::ScenarioRunner::Outcome::Ran)
        std::fprintf(stderr, "%s\n", runner.error().toUtf8().constData());
    else if (quiet)
        std::puts("scenario ran; every expectation met");
    return static_cast<int>(outcome);
}

#include "ScenarioRunner.h"

#include <QApplication>
#include <QDir>
#include <QStringList>

#include <cstdio>

namespace {

QtMessageHandler g_defaultHandler = nullptr;

// Standard error carries only the scenario's own error line; the offscreen platform's notes about the session's
// folders are noise there.
void quietPlatformNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QStringLiteral("QStandardPaths: ")))
        return;
    if (g_defaultHandler)
        g_defaultHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

} // namespace

// Drives the program's core on the simulated system from a scenario file and prints what happened. Views are
// built on the offscreen platform, so no display is needed.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_defaultHandler = qInstallMessageHandler(quietPlatformNotes);
    QApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    const bool quiet = args.removeAll(QStringLiteral("--quiet")) > 0;
    QString screenshots;
    const qsizetype flag = args.indexOf(QStringLiteral("--screenshots"));
    if (flag >= 0 && flag + 1 < args.size()) {
        screenshots = args.at(flag + 1);
        args.remove(flag, 2);
    }
    if (args.size() != 1 || args.first().startsWith(u'-')) {
        std::fputs("usage: tobrin-scenario [--quiet] [--screenshots DIR] FILE.json\n", stderr);
        return 2;
    }
    if (!screenshots.isEmpty() && !QDir().mkpath(screenshots)) {
        std::fprintf(stderr, "cannot make the screenshot folder %s\n", qPrintable(screenshots));
        return 2;
    }

    tobrin::scenario::ScenarioRunner runner([quiet](const QByteArray &line) {
        if (!quiet) {
            std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
            std::fputc('\n', stdout);
        }
    });
    runner.setScreenshotFolder(screenshots);
    const auto outcome = runner.runFile(args.first());
    if (outcome != tobrin::scenario::ScenarioRunner::Outcome::Ran)
        std::fprintf(stderr, "%s\n", runner.error().toUtf8().constData());
    else if (quiet)
        std::puts("scenario ran; every expectation met");
    return static_cast<int>(outcome);
}

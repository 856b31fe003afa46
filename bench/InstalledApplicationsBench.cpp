// Scanning the installed applications: a few hundred desktop entries on disk, read as the add-application sheet and
// the open-application chooser read them. The scan runs on a worker thread; the main thread only starts it and
// later takes the finished list, so BM_MainThreadShareOfASheetScan is all a scan costs the user interface.

#include "Tobrin/main_window/AddAppSheetPresenter.h"
#include "Tobrin/model/ActionUsageTracker.h"
#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/platform/InstalledApplication.h"
#include "Tobrin/platform/desktop/QtScheduler.h"
#include "Tobrin/platform/desktop/XdgApplicationFolders.h"
#include "Tobrin/platform/sim/SimSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tobrin;
using namespace Qt::Literals::StringLiterals;

namespace {

// N entries in two system folders, a third of them localised, as a desktop installs them.
struct EntryTree {
    explicit EntryTree(int count)
    {
        const QStringList folders { dir.path() + u"/local/applications"_s, dir.path() + u"/share/applications"_s };
        for (const QString &folder : folders)
            QDir().mkpath(folder);
        for (int i = 0; i < count; ++i) {
            QFile file(folders.at(i % 4 == 0 ? 0 : 1) + u"/org.example.App%1.desktop"_s.arg(i));
            (void)file.open(QIODevice::WriteOnly);
            QByteArray text = "[Desktop Entry]\nType=Application\nName=Application " + QByteArray::number(count - i)
                + "\nGenericName=Example\nComment=An application installed for the benchmark\n"
                  "Exec=/bin/sh %U\nIcon=org.example.App\nCategories=Utility;Development;\n"
                  "MimeType=text/plain;text/html;\nKeywords=one;two;three;\n";
            if (i % 3 == 0)
                text += "Name[de]=Anwendung " + QByteArray::number(i) + "\nName[fr]=Application fr\n";
            text += "\n[Desktop Action New]\nName=New Window\nExec=/bin/sh --new\n";
            file.write(text);
        }
        folders_ = std::make_unique<desktop::XdgApplicationFolders>(
            folders, dir.path() + u"/home/applications"_s, u"de_DE.UTF-8"_s);
    }
    QTemporaryDir dir;
    std::unique_ptr<desktop::XdgApplicationFolders> folders_;
};

// The one scan both choosers use, on the worker thread.
void BM_Scan(benchmark::State &state)
{
    EntryTree tree(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(scanInstalledApplications(*tree.folders_));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Scan)->Arg(100)->Arg(300)->Arg(600)->Arg(10000)->Unit(benchmark::kMillisecond);

// Only the call that starts the scan runs on the main thread; the wait for the result is not timed.
void BM_MainThreadShareOfASheetScan(benchmark::State &state)
{
    EntryTree tree(static_cast<int>(state.range(0)));
    sim::SimSystem sys;
    ActionUsageTracker usage(sys.settings, sys.dataFolder, sys.console, sys.clock);
    KeyProfile profile(sys.settings, sys.dataFolder, sys.console, sys.workspace, usage);
    desktop::QtScheduler scheduler;
    AddAppSheetPresenter presenter(profile, *tree.folders_, scheduler);
    for (auto _ : state) {
        presenter.loadInstalledApps();
        state.PauseTiming();
        QEventLoop loop;
        QObject::connect(&presenter, &AddAppSheetPresenter::changed, &loop, &QEventLoop::quit);
        loop.exec();
        state.ResumeTiming();
    }
    if (presenter.installedApps().size() != state.range(0))
        state.SkipWithError("the scan did not deliver every entry");
}
BENCHMARK(BM_MainThreadShareOfASheetScan)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The real program's start with a mappings file of no, 5,000, 50,000 and 200,000 application profiles (two bound
// keys each, a hundred of them with an installed desktop entry), timed from outside on a real X server: from the
// program's start until F5, bound in the all-applications profile to Control+B and pressed every 40 ms by this
// process through XTest, brings Control+B to a focused window of this process. The program starts as a launch at
// login does (--startup), in a home of its own. The kinds run in turn, round by round. Run it as
//   scripts/with-x-display build/ci/bench/ProfilesStartBench
// TOBRIN_BENCH_ROUNDS sets the number of rounds (3 unless set); TOBRIN_BENCH_PROGRAM names another build of the
// program, to compare two builds on the same machine.

#include "Tobrin/model/ConfiguredAction.h"
#include "Tobrin/model/ConfiguredActionJson.h"
#include "bench/ProgramHome.h"
#include "bench/Rounds.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <benchmark/benchmark.h>

// After Qt: Xlib defines names that Qt uses.
#include "bench/ObserverWindow.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr auto kProbe = 40ms;
constexpr auto kGiveUp = 600s;

// The mappings file: F5 bound to Control+B (Command is Control here) for all applications, then the application
// profiles, written as the program writes them.
QByteArray mappingsFile(int profiles)
{
    tobrin::CustomShortcut shortcut;
    shortcut.command = true;
    shortcut.keyCode = 11; // B
    const tobrin::ConfiguredAction action(
        { .action = tobrin::KeyAction::keyboardShortcut, .customShortcut = shortcut });
    const QByteArray global = QJsonDocument(QJsonObject { { u"F5"_s, tobrin::writeConfiguredAction(action) } })
                                  .toJson(QJsonDocument::Compact);
    const QByteArray snippet
        = QJsonDocument(tobrin::writeConfiguredAction(tobrin::ConfiguredAction(tobrin::KeyAction::textSnippet)))
              .toJson(QJsonDocument::Compact);
    QByteArray file = "{\n\"global\": " + global;
    file.reserve(static_cast<qsizetype>(profiles) * (snippet.size() + 80));
    for (int p = 1; p <= profiles; ++p) {
        file += ",\n\"com.example.app" + QByteArray::number(p) + "\": {\"F6\": " + snippet + ", \"F7\": \"mute\"}";
    }
    return file + "\n}\n";
}

// Starts the program with the profiles and times it until F5 works; the seconds, or none when it never did.
std::optional<double> timeStart(int profiles, QString *why)
{
    tobrin::bench::ObserverWindow observer("profiles start observer", 50, 50, 300, 200);
    if (!observer.isOpen()) {
        *why = u"no X server (run through scripts/with-x-display)"_s;
        return std::nullopt;
    }
    tobrin::bench::ProgramHome home;
    if (!home.isValid() || !home.writeFile(home.dataPath(u"profiles_mappings.json"_s), mappingsFile(profiles))) {
        *why = u"the mappings file cannot be written"_s;
        return std::nullopt;
    }
    for (int p = 7; p <= profiles; p += std::max(1, profiles / 100)) {
        home.writeFile(home.path(u"data/applications/com.example.app%1.desktop"_s.arg(p)),
            "[Desktop Entry]\nType=Application\nName=App " + QByteArray::number(p) + "\nExec=true\n");
    }
    QProcessEnvironment environment = home.environment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setStandardOutputFile(QProcess::nullDevice());
    const QString named = qEnvironmentVariable("TOBRIN_BENCH_PROGRAM");
    const auto started = SteadyClock::now();
    program.start(named.isEmpty() ? QStringLiteral(TOBRIN_PROGRAM) : named, { u"--startup"_s });
    if (!program.waitForStarted(5000)) {
        *why = u"the program did not start"_s;
        return std::nullopt;
    }
    bool ready = false;
    while (!ready && program.state() == QProcess::Running && SteadyClock::now() - started < kGiveUp)
        ready = observer.pressF5(kProbe).has_value();
    const double seconds = std::chrono::duration<double>(SteadyClock::now() - started).count();
    tobrin::bench::stopProcess(program);
    if (!ready) {
        *why = u"the program never took F5"_s;
        return std::nullopt;
    }
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::vector<tobrin::bench::Kind> kinds;
    for (const int profiles : { 0, 5000, 50000, 200000 }) {
        kinds.emplace_back(std::to_string(profiles) + " profiles", [profiles](benchmark::State &state) {
            for (auto _ : state) {
                QString why;
                const std::optional<double> seconds = timeStart(profiles, &why);
                if (!seconds) {
                    state.SkipWithError(qPrintable(why));
                    return;
                }
                state.SetIterationTime(*seconds);
            }
        });
    }
    std::vector<QString> roundLoads;
    tobrin::bench::registerRounds(tobrin::bench::roundsFromEnvironment(3), kinds, benchmark::kMillisecond, roundLoads);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (std::size_t round = 0; round < roundLoads.size(); ++round)
        std::printf("load average at round %zu: %s\n", round + 1, qPrintable(roundLoads[round]));
    return 0;
}

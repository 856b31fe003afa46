// A text snippet's press on a real X server, timed from outside the program. This process is the observer: it plays
// the keyboard through XTest and owns the focused window. The real `tobrin` runs in the background in a home of its
// own, F7 bound to a text snippet and F5 to Control+B. Each round starts it afresh for each of three clipboards:
//   - smallCopy: another program (xclip) holds a line of text;
//   - silentOwner: a client holds the clipboard and never answers a request for it;
//   - copy50MB: another program (xclip) holds 50 MB of text.
// Timed: from F7's press until its paste chord (Control+V) arrives in the window, and from a press of F5 30 ms after
// F7, while the snippet waits for the clipboard, until F5's Control+B arrives. For the 50 MB copy the program's peak
// resident memory is read too (VmHWM). Run it as
//   scripts/with-x-display build/ci/bench/SnippetPasteBench
// TOBRIN_BENCH_ROUNDS sets the number of rounds (5 unless set); TOBRIN_BENCH_PROGRAM names another build of the
// program to time in place of this build's.

#include "Tobrin/model/ConfiguredAction.h"
#include "Tobrin/model/ConfiguredActionJson.h"
#include "bench/ProgramHome.h"
#include "bench/Rounds.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

// After Qt: Xlib defines names that Qt uses.
#include "bench/ObserverWindow.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

using tobrin::bench::loadAverage;
using tobrin::bench::milliseconds;
using tobrin::bench::percentile;

namespace {

constexpr auto kStartUp = 15s;
constexpr auto kGiveUp = 15s;
constexpr auto kBoundKeyAfter = 30ms;
constexpr qsizetype kLargeCopyBytes = 50 * 1000 * 1000;

enum class Holder { smallCopy, silentOwner, copy50MB };

class Observer : public tobrin::bench::ObserverWindow {
public:
    Observer()
        : ObserverWindow("snippet observer", 100, 100, 400, 300)
    {
    }

    struct Snippet {
        std::optional<SteadyClock::duration> paste;
        std::optional<SteadyClock::duration> boundKey;
    };
    // F7, then F5 a moment later: the time from each press until its chord arrives.
    Snippet pressSnippet()
    {
        drain();
        Snippet result;
        const auto snippetPressed = SteadyClock::now();
        tapUntimed(XK_F7);
        std::this_thread::sleep_for(kBoundKeyAfter);
        const auto boundPressed = SteadyClock::now();
        tapUntimed(XK_F5);
        while ((!result.paste || !result.boundKey) && SteadyClock::now() - snippetPressed < kGiveUp) {
            while (XPending(m_display) > 0) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (!result.paste && isControlChord(event, XK_v))
                    result.paste = SteadyClock::now() - snippetPressed;
                if (!result.boundKey && isControlChord(event, XK_b))
                    result.boundKey = SteadyClock::now() - boundPressed;
            }
            pollfd fd { ConnectionNumber(m_display), POLLIN, 0 };
            (void)poll(&fd, 1, 1);
        }
        return result;
    }
};

QString programPath()
{
    const QString other = qEnvironmentVariable("TOBRIN_BENCH_PROGRAM");
    return other.isEmpty() ? QStringLiteral(TOBRIN_PROGRAM) : other;
}

// 50 MB of text in lines, written once.
QString largeCopyFile(const tobrin::bench::ProgramHome &home)
{
    const QString path = home.path(u"copy.txt"_s);
    QByteArray text;
    text.reserve(kLargeCopyBytes);
    while (text.size() < kLargeCopyBytes) {
        QByteArray line(75, 'a');
        for (char &c : line)
            c = static_cast<char>('a' + QRandomGenerator::global()->bounded(26));
        text += line + '\n';
    }
    text.truncate(kLargeCopyBytes);
    return tobrin::bench::ProgramHome::writeFile(path, text) ? path : QString();
}

// Another program takes the clipboard with what the file holds; xclip forks to serve it and returns once it does.
bool copyWithXclip(const QString &file)
{
    QProcess xclip;
    xclip.setStandardInputFile(file);
    xclip.start(u"xclip"_s, { u"-selection"_s, u"clipboard"_s, u"-i"_s });
    return xclip.waitForFinished(30000) && xclip.exitCode() == 0;
}

// The peak resident memory of a process in MB, from its status file.
double peakResidentMB(qint64 pid)
{
    QFile status(u"/proc/"_s + QString::number(pid) + u"/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

struct Collected {
    std::vector<double> paste;
    std::vector<double> boundKey;
    std::vector<double> peakMB;
};
std::map<std::string, Collected> g_results;
std::vector<std::string> g_order;
std::vector<QString> g_roundLoads;

void oneRound(benchmark::State &state, const std::string &name, Holder holder)
{
    Observer observer;
    if (!observer.isOpen()) {
        state.SkipWithError("no X server (run through scripts/with-x-display)");
        return;
    }
    if (QStandardPaths::findExecutable(u"xclip"_s).isEmpty()) {
        state.SkipWithError("xclip is not installed");
        return;
    }
    tobrin::bench::ProgramHome home;
    tobrin::CustomShortcut controlB;
    controlB.command = true;
    controlB.keyCode = 11; // B
    const QJsonObject mappings { { u"global"_s,
        QJsonObject { { u"F5"_s,
                          tobrin::writeConfiguredAction(tobrin::ConfiguredAction(
                              { .action = tobrin::KeyAction::keyboardShortcut, .customShortcut = controlB })) },
            { u"F7"_s,
                tobrin::writeConfiguredAction(tobrin::ConfiguredAction(
                    { .action = tobrin::KeyAction::textSnippet, .textSnippet = u"snippet"_s })) } } } };
    if (!home.isValid()
        || !home.writeFile(home.dataPath(u"profiles_mappings.json"_s), QJsonDocument(mappings).toJson())) {
        state.SkipWithError("the program's home cannot be written");
        return;
    }
    QProcess program;
    QProcessEnvironment environment = home.environment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(programPath(), { u"--startup"_s });
    if (!program.waitForStarted(5000)) {
        state.SkipWithError("the program did not start");
        return;
    }
    const auto started = SteadyClock::now();
    bool ready = false;
    observer.focus();
    while (!ready && SteadyClock::now() - started < kStartUp && program.state() == QProcess::Running)
        ready = observer.pressF5(20ms).has_value();
    if (!ready) {
        tobrin::bench::stopProcess(program);
        state.SkipWithError("the program never sent F5's shortcut");
        return;
    }
    std::this_thread::sleep_for(500ms);

    QProcess silentOwner;
    switch (holder) {
    case Holder::smallCopy:
        home.writeFile(home.path(u"line.txt"_s), "a line of text another program copied");
        ready = copyWithXclip(home.path(u"line.txt"_s));
        break;
    case Holder::silentOwner:
        silentOwner.start(QStringLiteral(SILENT_CLIPBOARD_OWNER), {});
        ready = silentOwner.waitForReadyRead(5000) && silentOwner.readAll().startsWith("owner");
        break;
    case Holder::copy50MB: {
        const QString file = largeCopyFile(home);
        ready = !file.isEmpty() && copyWithXclip(file);
        break;
    }
    }
    if (!ready) {
        tobrin::bench::stopProcess(program);
        state.SkipWithError("the clipboard could not be taken");
        return;
    }
    observer.focus();
    std::this_thread::sleep_for(300ms);
    Collected &collected = g_results[name];
    for (auto _ : state) {
        const Observer::Snippet snippet = observer.pressSnippet();
        if (!snippet.paste || !snippet.boundKey) {
            tobrin::bench::stopProcess(silentOwner);
            tobrin::bench::stopProcess(program);
            state.SkipWithError(snippet.paste ? "F5's shortcut never arrived" : "the snippet's paste never arrived");
            return;
        }
        collected.paste.push_back(milliseconds(*snippet.paste));
        collected.boundKey.push_back(milliseconds(*snippet.boundKey));
        state.SetIterationTime(std::chrono::duration<double>(*snippet.paste).count());
    }
    if (holder == Holder::copy50MB) {
        // The copy is put back 0.6 s after the paste.
        std::this_thread::sleep_for(2s);
        collected.peakMB.push_back(peakResidentMB(program.processId()));
        state.counters["peak_resident_MB"] = collected.peakMB.back();
    }
    state.counters["paste_ms"] = collected.paste.back();
    state.counters["bound_key_ms"] = collected.boundKey.back();
    tobrin::bench::stopProcess(silentOwner);
    tobrin::bench::stopProcess(program);
}

void printSummary(const QString &loadBefore)
{
    std::printf("\nprogram timed: %s\nload average (1, 5, 15 min): %s before, %s after\n", qPrintable(programPath()),
        qPrintable(loadBefore), qPrintable(loadAverage()));
    std::printf("\nF7 (snippet) press to its Control+V, and F5 pressed %lld ms after F7 to its Control+B (ms)\n",
        static_cast<long long>(kBoundKeyAfter.count()));
    std::printf("%-14s %7s %12s %10s %12s %14s %12s %12s %10s\n", "clipboard", "presses", "paste median", "paste p95",
        "paste worst", "F5 median", "F5 p95", "F5 worst", "peak MB");
    for (const std::string &name : g_order) {
        const Collected &c = g_results[name];
        if (c.paste.empty())
            continue;
        std::printf("%-14s %7zu %12.1f %10.1f %12.1f %14.2f %12.2f %12.2f %10.0f\n", name.c_str(), c.paste.size(),
            percentile(c.paste, 0.5), percentile(c.paste, 0.95), percentile(c.paste, 1), percentile(c.boundKey, 0.5),
            percentile(c.boundKey, 0.95), percentile(c.boundKey, 1), percentile(c.peakMB, 0.5));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString loadBefore = loadAverage();
    const std::vector<std::pair<std::string, Holder>> holders = { { "smallCopy", Holder::smallCopy },
        { "silentOwner", Holder::silentOwner }, { "copy50MB", Holder::copy50MB } };
    std::vector<tobrin::bench::Kind> kinds;
    for (const auto &[name, holder] : holders) {
        g_order.push_back(name);
        kinds.push_back(
            { name, [name = name, holder = holder](benchmark::State &state) { oneRound(state, name, holder); } });
    }
    tobrin::bench::registerRounds(
        tobrin::bench::roundsFromEnvironment(5), kinds, benchmark::kMillisecond, g_roundLoads);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary(loadBefore);
    return 0;
}

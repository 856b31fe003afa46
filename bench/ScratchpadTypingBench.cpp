// Typing in the scratchpad, and bound presses between the words, on a real X server, timed from outside the
// program: this process plays the keyboard through XTest and owns a focused window of its own (the observer).
// Each cycle shows the scratchpad with F7, types letters into it, each timed until the panel's window is drawn
// again (XDamage), then gives the keyboard to the observer and presses F5, timed until the Control+B it is bound
// to arrives there. Every typed letter makes the program save the scratchpad's text, so the presses fall among
// its writes. The cycles run with a normal disk, with every flush made 500 ms slower (a preloaded library), and
// with a stored text of one 500 KB line without a space, typed into at its start; round by round in turn. After
// each run the program is ended with SIGTERM and its saved text is checked against what was typed. Run it as
//   scripts/with-x-display build/ci/bench/ScratchpadTypingBench
// TOBRIN_BENCH_ROUNDS sets the number of rounds (3 unless set); TOBRIN_BENCH_PROGRAM names another build of the
// program, to compare two builds on the same machine.

#include "Tobrin/model/ConfiguredAction.h"
#include "Tobrin/model/ConfiguredActionJson.h"
#include "bench/ProgramHome.h"
#include "bench/Rounds.h"
#include "bench/UnbrokenLine.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

// After Qt: Xlib defines names that Qt uses.
#include "bench/ObserverWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;
using tobrin::bench::milliseconds;
using tobrin::bench::percentile;

namespace {

constexpr int kCycles = 12;
constexpr int kTimedLetters = 4;
// Typed faster than a cursor blinks, so that each redraw of the panel is the letter's.
constexpr auto kBetweenLetters = 80ms;
constexpr auto kGiveUp = 3s;
constexpr auto kStartUp = 15s;
constexpr auto kStartProbe = 40ms;
// Longer than a panel's fade-out.
constexpr auto kFadeOut = 700ms;

int g_damageOpcode = 0;

// The panel's window may be gone with its damage record (a hidden panel can be made anew): such an error of the
// damage requests is expected; any other ends the run as Xlib's own handler does.
int ignoreGoneDamage(Display *display, XErrorEvent *error)
{
    if (error->request_code == g_damageOpcode)
        return 0;
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "X error: %s (request %d)\n", text, error->request_code);
    std::exit(1);
}

// The observer, with the redraws of the program's scratchpad beside its keys.
class Observer : public tobrin::bench::ObserverWindow {
public:
    Observer()
        : ObserverWindow("scratchpad typing observer", 50, 50, 300, 200)
    {
        int error = 0, firstEvent = 0, firstError = 0;
        m_hasDamage = isOpen() && XDamageQueryExtension(m_display, &m_damageEvents, &error)
            && XQueryExtension(m_display, "DAMAGE", &g_damageOpcode, &firstEvent, &firstError);
        if (m_hasDamage)
            XSetErrorHandler(ignoreGoneDamage);
    }
    ~Observer() override
    {
        if (m_damage)
            XDamageDestroy(m_display, m_damage);
    }

    bool canWatch() const { return m_hasDamage; }

    using ObserverWindow::pressF5;
    std::optional<SteadyClock::duration> pressF5() { return pressF5(kGiveUp); }

    // Shows the scratchpad with F7 and waits until it has the keyboard. A panel hidden because another window took
    // the keyboard still counts as shown, so the first F7 may only put it away: then F7 once more, after its fade.
    // False when it never came.
    bool showScratchpad(qint64 programPid)
    {
        tapUntimed(XK_F7);
        const auto start = SteadyClock::now();
        bool again = false;
        while (SteadyClock::now() - start < kGiveUp) {
            const Window active = activeWindow();
            if (active && active != m_window && windowPid(active) == programPid && isViewable(active)) {
                watch(active);
                return true;
            }
            if (!again && SteadyClock::now() - start > kFadeOut) {
                tapUntimed(XK_F7);
                again = true;
            }
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

    // A letter typed into the scratchpad; the time until the panel is drawn again, or none.
    std::optional<SteadyClock::duration> typeLetter(KeySym letter)
    {
        drain();
        return timedTap(letter, kGiveUp, [this](const XEvent &event) {
            if (event.type != m_damageEvents + XDamageNotify)
                return false;
            XDamageSubtract(m_display, m_damage, None, None);
            return true;
        });
    }

    // Waits a moment for whatever the panel still draws, then forgets it.
    void settle()
    {
        XSync(m_display, False);
        std::this_thread::sleep_for(30ms);
        drain();
    }

private:
    // A redraw passed over still has to be taken off, or the next one is never reported.
    void forget(const XEvent &event) override
    {
        if (m_damage && event.type == m_damageEvents + XDamageNotify)
            XDamageSubtract(m_display, m_damage, None, None);
    }

    // Notes every redraw of the window from now on.
    void watch(Window window)
    {
        if (window == m_watched)
            return;
        if (m_damage)
            XDamageDestroy(m_display, m_damage);
        m_damage = XDamageCreate(m_display, window, XDamageReportNonEmpty);
        m_watched = window;
        settle();
    }

    Window activeWindow()
    {
        const std::vector<unsigned long> values = windowProperty(DefaultRootWindow(m_display), "_NET_ACTIVE_WINDOW");
        return values.empty() ? 0 : values.front();
    }

    qint64 windowPid(Window window)
    {
        const std::vector<unsigned long> values = windowProperty(window, "_NET_WM_PID");
        return values.empty() ? -1 : static_cast<qint64>(values.front());
    }

    bool m_hasDamage = false;
    int m_damageEvents = 0;
    Window m_watched = 0;
    Damage m_damage = 0;
};

// How the program runs: its disk, and the scratchpad's text when it starts.
struct Setup {
    std::string name;
    int slowFlushMs = 0;
    QString storedText;
};

// The real program in a home of its own: F5 bound to Control+B (Command is Control here), F7 to the scratchpad.
class Program {
public:
    explicit Program(const Setup &setup)
        : m_setup(setup)
    {
    }
    ~Program() { stop(); }

    std::optional<QString> start()
    {
        if (!m_home.isValid())
            return u"no temporary folder"_s;
        tobrin::CustomShortcut shortcut;
        shortcut.command = true;
        shortcut.keyCode = 11; // B
        const tobrin::ConfiguredAction action(
            { .action = tobrin::KeyAction::keyboardShortcut, .customShortcut = shortcut });
        const QJsonObject mappings { { u"global"_s,
            QJsonObject {
                { u"F5"_s, tobrin::writeConfiguredAction(action) }, { u"F7"_s, u"floating_scratchpad"_s } } } };
        if (!m_home.writeFile(m_home.dataPath(u"profiles_mappings.json"_s), QJsonDocument(mappings).toJson()))
            return u"the mappings file cannot be written"_s;
        if (!m_setup.storedText.isEmpty()
            && !m_home.writeFile(m_home.dataPath(u"scratchpad.txt"_s), m_setup.storedText.toUtf8()))
            return u"the scratchpad's text cannot be written"_s;
        QProcessEnvironment environment = m_home.environment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        if (m_setup.slowFlushMs > 0) {
            environment.insert(u"LD_PRELOAD"_s, QStringLiteral(SLOW_FLUSH_LIBRARY));
            environment.insert(u"SLOW_FLUSH_MS"_s, QString::number(m_setup.slowFlushMs));
        }
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        const QString named = qEnvironmentVariable("TOBRIN_BENCH_PROGRAM");
        m_process.start(named.isEmpty() ? QStringLiteral(TOBRIN_PROGRAM) : named, { u"--startup"_s });
        if (!m_process.waitForStarted(5000))
            return u"the program did not start"_s;
        return std::nullopt;
    }

    bool isRunning() const { return m_process.state() == QProcess::Running; }
    qint64 processId() const { return m_process.processId(); }

    // Ends it as a logout does; true when it ended by itself.
    bool stop() { return tobrin::bench::stopProcess(m_process); }

    QString savedText() const
    {
        QFile file(m_home.dataPath(u"scratchpad.txt"_s));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    const Setup &m_setup;
    tobrin::bench::ProgramHome m_home;
    QProcess m_process;
};

struct Collected {
    std::vector<double> letters;
    std::vector<double> presses;
    int lostLetters = 0, lostPresses = 0, unshown = 0;
    int runs = 0, savedWhole = 0, endedBySignal = 0;
};

// One run of the program: its cycles of typing and pressing, then SIGTERM and the saved text.
std::optional<QString> oneRun(const Setup &setup, Collected &collected)
{
    Observer observer;
    if (!observer.canWatch())
        return u"no X server with XDamage (run through scripts/with-x-display)"_s;
    Program program(setup);
    const auto started = SteadyClock::now();
    if (const std::optional<QString> why = program.start())
        return why;
    bool ready = false;
    while (!ready && SteadyClock::now() - started < kStartUp)
        ready = program.isRunning() && observer.pressF5(kStartProbe).has_value();
    if (!ready)
        return u"the program never took F5"_s;
    std::this_thread::sleep_for(300ms);

    static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz";
    QString typed;
    int next = 0;
    const auto letter = [&] {
        const char c = kAlphabet[next++ % 26];
        typed += QChar::fromLatin1(c);
        return static_cast<KeySym>(XK_a + (c - 'a'));
    };
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        if (!observer.showScratchpad(program.processId())) {
            ++collected.unshown;
            observer.focus();
            continue;
        }
        // The first letter after showing is not timed: the caret may blink once before it.
        observer.tapUntimed(letter());
        observer.settle();
        for (int i = 0; i < kTimedLetters; ++i) {
            if (const auto took = observer.typeLetter(letter()))
                collected.letters.push_back(milliseconds(*took));
            else
                ++collected.lostLetters;
            std::this_thread::sleep_for(kBetweenLetters);
        }
        observer.focus();
        if (const auto took = observer.pressF5())
            collected.presses.push_back(milliseconds(*took));
        else
            ++collected.lostPresses;
        std::this_thread::sleep_for(200ms);
    }
    ++collected.runs;
    collected.endedBySignal += program.stop() ? 1 : 0;
    // The panel opens with the cursor at the text's start.
    collected.savedWhole += program.savedText() == typed + setup.storedText ? 1 : 0;
    return std::nullopt;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = tobrin::bench::roundsFromEnvironment(3);
    const std::vector<Setup> setups = { { .name = "normal disk", .slowFlushMs = 0, .storedText = {} },
        { .name = "flush +500 ms", .slowFlushMs = 500, .storedText = {} },
        { .name = "500 KB line", .slowFlushMs = 0, .storedText = tobrin::bench::unbrokenLine() } };
    std::map<std::string, Collected> results;
    std::printf("load average before: %s\n", qPrintable(tobrin::bench::loadAverage()));
    for (int round = 1; round <= rounds; ++round) {
        for (const Setup &setup : setups) {
            if (const std::optional<QString> why = oneRun(setup, results[setup.name])) {
                std::fprintf(stderr, "%s: %s\n", setup.name.c_str(), qPrintable(*why));
                return 1;
            }
            std::printf("round %d, %s: done (load %s)\n", round, setup.name.c_str(),
                qPrintable(tobrin::bench::loadAverage().section(u' ', 0, 0)));
            std::fflush(stdout);
        }
    }
    std::printf("load average after: %s\n\n", qPrintable(tobrin::bench::loadAverage()));
    std::printf("%-14s %8s %8s %8s %8s   %8s %8s %8s %8s   %6s %6s %8s %8s\n", "run", "letters", "median", "p95",
        "worst", "presses", "median", "p95", "worst", "lost", "unshown", "saved", "SIGTERM");
    for (const Setup &setup : setups) {
        const Collected &c = results[setup.name];
        std::printf("%-14s %8zu %8.2f %8.2f %8.2f   %8zu %8.2f %8.2f %8.2f   %6d %6d %5d/%-2d %5d/%-2d\n",
            setup.name.c_str(), c.letters.size(), percentile(c.letters, 0.5), percentile(c.letters, 0.95),
            percentile(c.letters, 1), c.presses.size(), percentile(c.presses, 0.5), percentile(c.presses, 0.95),
            percentile(c.presses, 1), c.lostLetters + c.lostPresses, c.unshown, c.savedWhole, c.runs, c.endedBySignal,
            c.runs);
    }
    std::printf("\nletters: typed into the scratchpad until its window is drawn again (ms); presses: F5 until its "
                "Control+B\narrives in the observer's window (ms); saved: runs whose saved text is what was typed, "
                "after SIGTERM.\n");
    return 0;
}

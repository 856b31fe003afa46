// Press-to-result of a bound key on a real X server, timed from outside the program that takes the key. This
// process is the observer: it plays the keyboard through XTest and owns the focused window. Each press of F5 is
// timed until the Control+B that F5 is bound to arrives in that window. The takers run as processes of their own,
// one after another on the same server, each doing the same job:
//   - the real `tobrin` program, in a home of its own with F5 bound to the shortcut; once more with every flush
//     to the disk made 50 ms slower (a preloaded library), since each bound press saves the usage counts; and
//     once with flushes 500 ms slower while its clipboard history records a copy every 0.3 s;
//   - sxhkd and xbindkeys, F5 bound to a command run through the shell each uses by default: a minimal binary that
//     sends the shortcut, and xdotool.
// Each taker reports min, median and worst press; the summary gives each peer's median and worst over the
// program's. Takers that are not installed are skipped. Run it as
//   scripts/with-x-display build/ci/bench/PressToResultBench

#include "Tobrin/model/ConfiguredAction.h"
#include "Tobrin/model/ConfiguredActionJson.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr int kPresses = 40;
// The program takes presses of one key closer than 0.18 s as one press.
constexpr auto kBetweenPresses = 250ms;
constexpr auto kGiveUp = 3s;
constexpr auto kStartUp = 15s;

double milliseconds(SteadyClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

QString loadAverage()
{
    QFile file(u"/proc/loadavg"_s);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(u' ', 0, 2) : u"?"_s;
}

// The observer's X side: the keyboard, played through XTest, and a focused window that notes the keys it gets.
class Observer {
public:
    Observer()
        : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display)
            return;
        const int screen = DefaultScreen(m_display);
        m_window = XCreateSimpleWindow(m_display, RootWindow(m_display, screen), 100, 100, 400, 300, 0,
            BlackPixel(m_display, screen), WhitePixel(m_display, screen));
        XStoreName(m_display, m_window, "press-to-result observer");
        XSelectInput(m_display, m_window, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
        XMapRaised(m_display, m_window);
        XSync(m_display, False);
        for (int i = 0; i < 400; ++i) {
            XWindowAttributes a {};
            XGetWindowAttributes(m_display, m_window, &a);
            if (a.map_state == IsViewable)
                break;
            std::this_thread::sleep_for(5ms);
        }
        focus();
    }
    ~Observer()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool isOpen() const { return m_display != nullptr; }

    // Makes the window the active one, through the window manager as a user's click would.
    void focus()
    {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = m_window;
        event.xclient.message_type = XInternAtom(m_display, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2; // from a pager: taken as the user's wish
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(
            m_display, DefaultRootWindow(m_display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XRaiseWindow(m_display, m_window);
        XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
        XSync(m_display, False);
        std::this_thread::sleep_for(50ms);
        drain();
    }

    // A press and release of the key, not timed.
    void tap(KeySym key)
    {
        const unsigned code = XKeysymToKeycode(m_display, key);
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        XSync(m_display, False);
    }

    // One press and release of F5; the time until Control+B arrives in the window, or none.
    std::optional<SteadyClock::duration> press()
    {
        drain();
        const unsigned f5 = XKeysymToKeycode(m_display, XK_F5);
        const auto start = SteadyClock::now();
        XTestFakeKeyEvent(m_display, f5, True, CurrentTime);
        XTestFakeKeyEvent(m_display, f5, False, CurrentTime);
        XFlush(m_display);
        while (SteadyClock::now() - start < kGiveUp) {
            while (XPending(m_display) > 0) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type != KeyPress)
                    continue;
                if (XLookupKeysym(&event.xkey, 0) == XK_b && (event.xkey.state & ControlMask) != 0)
                    return SteadyClock::now() - start;
            }
            pollfd fd { ConnectionNumber(m_display), POLLIN, 0 };
            (void)poll(&fd, 1, 5);
        }
        return std::nullopt;
    }

private:
    void drain()
    {
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
        }
    }

    Display *m_display;
    Window m_window = 0;
};

// A taker of F5: a process of its own in a home of its own, stopped when done.
class Taker {
public:
    virtual ~Taker()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished(2000);
        }
    }
    // Why it cannot run here, if it cannot.
    std::optional<QString> start()
    {
        if (!m_home.isValid())
            return u"no temporary folder"_s;
        for (const char *folder : { "home", "config", "data", "runtime" })
            QDir().mkpath(m_home.filePath(QString::fromLatin1(folder)));
        QFile::setPermissions(
            m_home.filePath(u"runtime"_s), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_s, m_home.filePath(u"home"_s));
        environment.insert(u"XDG_CONFIG_HOME"_s, m_home.filePath(u"config"_s));
        environment.insert(u"XDG_DATA_HOME"_s, m_home.filePath(u"data"_s));
        environment.insert(u"XDG_RUNTIME_DIR"_s, m_home.filePath(u"runtime"_s));
        environment.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
        if (const std::optional<QString> why = prepare(environment))
            return why;
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(m_program, m_arguments);
        if (!m_process.waitForStarted(5000))
            return u"did not start"_s;
        return std::nullopt;
    }
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    // Readies what the taker does beside the presses, once it takes them.
    virtual void warmUp(Observer &) { }

protected:
    // Writes the taker's files and sets its program and arguments.
    virtual std::optional<QString> prepare(QProcessEnvironment &environment) = 0;
    QString path(const QString &name) const { return m_home.filePath(name); }
    static bool writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    QString m_program;
    QStringList m_arguments;

private:
    QTemporaryDir m_home;
    QProcess m_process;
};

// The real program, F5 bound to Control+B (Command is Control here) in the profile of every application. Its
// disk may be slow; it may record a copy every 0.3 s in its clipboard history (F6 shows the history's panel once,
// which brings the history into being) while the presses are timed.
class Program : public Taker {
public:
    explicit Program(int slowFlushMs, bool copies = false)
        : m_slowFlushMs(slowFlushMs)
        , m_copies(copies)
    {
    }
    ~Program() override
    {
        m_stopCopies = true;
        if (m_copier.joinable())
            m_copier.join();
    }

    void warmUp(Observer &observer) override
    {
        if (!m_copies)
            return;
        observer.tap(XK_F6);
        std::this_thread::sleep_for(1s);
        observer.tap(XK_Escape);
        std::this_thread::sleep_for(500ms);
        observer.focus();
        // Another application copies a new text every 0.3 s, served by xclip.
        m_copier = std::thread([this] {
            for (int n = 0; !m_stopCopies; ++n) {
                const std::string command = "printf 'copy " + std::to_string(n)
                    + " of some text, a line long enough to be real' | xclip -selection clipboard -i";
                (void)std::system(command.c_str());
                std::this_thread::sleep_for(300ms);
            }
        });
    }

protected:
    std::optional<QString> prepare(QProcessEnvironment &environment) override
    {
        if (!QFile::exists(QStringLiteral(TOBRIN_PROGRAM)))
            return u"the program is not built"_s;
        tobrin::CustomShortcut shortcut;
        shortcut.command = true;
        shortcut.keyCode = 11; // B
        const tobrin::ConfiguredAction action(
            { .action = tobrin::KeyAction::keyboardShortcut, .customShortcut = shortcut });
        const QJsonObject mappings { { u"global"_s,
            QJsonObject { { u"F5"_s, tobrin::writeConfiguredAction(action) }, { u"F6"_s, u"clipboard_history"_s } } } };
        if (!writeFile(path(u"data/Tobrin/profiles_mappings.json"_s), QJsonDocument(mappings).toJson()))
            return u"the mappings file cannot be written"_s;
        environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        if (m_copies && QStandardPaths::findExecutable(u"xclip"_s).isEmpty())
            return u"xclip is not installed"_s;
        if (m_slowFlushMs > 0) {
            environment.insert(u"LD_PRELOAD"_s, QStringLiteral(SLOW_FLUSH_LIBRARY));
            environment.insert(u"SLOW_FLUSH_MS"_s, QString::number(m_slowFlushMs));
        }
        m_program = QStringLiteral(TOBRIN_PROGRAM);
        m_arguments = { u"--startup"_s };
        return std::nullopt;
    }

private:
    int m_slowFlushMs;
    bool m_copies;
    std::atomic<bool> m_stopCopies = false;
    std::thread m_copier;
};

// The command a hotkey daemon runs for F5.
enum class Sender { minimalBinary, xdotool };

QString senderCommand(Sender sender)
{
    return sender == Sender::minimalBinary ? QStringLiteral(SEND_SHORTCUT) : u"xdotool key ctrl+b"_s;
}

class Sxhkd : public Taker {
public:
    explicit Sxhkd(Sender sender)
        : m_sender(sender)
    {
    }

protected:
    std::optional<QString> prepare(QProcessEnvironment &) override
    {
        m_program = QStandardPaths::findExecutable(u"sxhkd"_s);
        if (m_program.isEmpty())
            return u"sxhkd is not installed"_s;
        if (m_sender == Sender::xdotool && QStandardPaths::findExecutable(u"xdotool"_s).isEmpty())
            return u"xdotool is not installed"_s;
        const QString config = path(u"sxhkdrc"_s);
        if (!writeFile(config, "F5\n  " + senderCommand(m_sender).toLocal8Bit() + "\n"))
            return u"the configuration cannot be written"_s;
        m_arguments = { u"-c"_s, config };
        return std::nullopt;
    }

private:
    Sender m_sender;
};

class Xbindkeys : public Taker {
public:
    explicit Xbindkeys(Sender sender)
        : m_sender(sender)
    {
    }

protected:
    std::optional<QString> prepare(QProcessEnvironment &) override
    {
        m_program = QStandardPaths::findExecutable(u"xbindkeys"_s);
        if (m_program.isEmpty())
            return u"xbindkeys is not installed"_s;
        if (m_sender == Sender::xdotool && QStandardPaths::findExecutable(u"xdotool"_s).isEmpty())
            return u"xdotool is not installed"_s;
        const QString config = path(u"xbindkeysrc"_s);
        if (!writeFile(config, "\"" + senderCommand(m_sender).toLocal8Bit() + "\"\n  F5\n"))
            return u"the configuration cannot be written"_s;
        m_arguments = { u"-n"_s, u"-f"_s, config };
        return std::nullopt;
    }

private:
    Sender m_sender;
};

struct Figures {
    double min = 0;
    double median = 0;
    double worst = 0;
};

// Per taker, in the order run.
std::vector<std::pair<std::string, Figures>> g_results;

void pressToResult(
    benchmark::State &state, const std::string &name, const std::function<std::unique_ptr<Taker>()> &make)
{
    Observer observer;
    if (!observer.isOpen()) {
        state.SkipWithError("no X server (run through scripts/with-x-display)");
        return;
    }
    const std::unique_ptr<Taker> taker = make();
    if (const std::optional<QString> why = taker->start()) {
        const std::string text = why->toStdString();
        state.SkipWithError(text.c_str());
        return;
    }
    // Ready once a press comes through; the program may show or hide windows while it starts.
    bool ready = false;
    for (const auto begin = SteadyClock::now(); !ready && SteadyClock::now() - begin < kStartUp;) {
        observer.focus();
        ready = taker->isRunning() && observer.press().has_value();
        std::this_thread::sleep_for(kBetweenPresses);
    }
    if (!ready) {
        state.SkipWithError("the taker never sent the shortcut");
        return;
    }
    taker->warmUp(observer);
    observer.focus();
    std::vector<double> samples;
    for (auto _ : state) {
        const std::optional<SteadyClock::duration> took = observer.press();
        if (!took) {
            state.SkipWithError("a press brought no shortcut");
            return;
        }
        samples.push_back(milliseconds(*took));
        state.SetIterationTime(std::chrono::duration<double>(*took).count());
        state.PauseTiming();
        std::this_thread::sleep_for(kBetweenPresses);
        state.ResumeTiming();
    }
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    const Figures figures { samples.front(), n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2,
        samples.back() };
    state.counters["min_ms"] = figures.min;
    state.counters["median_ms"] = figures.median;
    state.counters["worst_ms"] = figures.worst;
    g_results.emplace_back(name, figures);
}

void printSummary(const QString &loadBefore)
{
    const auto program = std::find_if(
        g_results.begin(), g_results.end(), [](const auto &r) { return r.first.find("tobrin/") != std::string::npos; });
    std::printf(
        "\nload average (1, 5, 15 min): %s before, %s after\n", qPrintable(loadBefore), qPrintable(loadAverage()));
    std::printf(
        "%-44s %9s %9s %9s %12s %12s\n", "taker", "min ms", "median ms", "worst ms", "median ratio", "worst ratio");
    for (const auto &[name, f] : g_results) {
        if (program == g_results.end())
            std::printf("%-44s %9.2f %9.2f %9.2f\n", name.c_str(), f.min, f.median, f.worst);
        else
            std::printf("%-44s %9.2f %9.2f %9.2f %12.2f %12.2f\n", name.c_str(), f.min, f.median, f.worst,
                f.median / program->second.median, f.worst / program->second.worst);
    }
    if (program != g_results.end())
        std::printf("ratios are each taker's figure over %s's\n", program->first.c_str());
}

void registerTakers()
{
    const auto add = [](const char *name, std::function<std::unique_ptr<Taker>()> make) {
        benchmark::RegisterBenchmark(
            name, [name = std::string(name), make](benchmark::State &state) { pressToResult(state, name, make); })
            ->UseManualTime()
            ->Iterations(kPresses)
            ->Unit(benchmark::kMillisecond);
    };
    add("tobrin/shortcut", [] { return std::make_unique<Program>(0); });
    add("tobrin/shortcut/slowDisk50ms", [] { return std::make_unique<Program>(50); });
    add("tobrin/shortcut/slowDisk500ms/copyEvery300ms", [] { return std::make_unique<Program>(500, true); });
    add("sxhkd/minimalSender", [] { return std::make_unique<Sxhkd>(Sender::minimalBinary); });
    add("sxhkd/xdotool", [] { return std::make_unique<Sxhkd>(Sender::xdotool); });
    add("xbindkeys/minimalSender", [] { return std::make_unique<Xbindkeys>(Sender::minimalBinary); });
    add("xbindkeys/xdotool", [] { return std::make_unique<Xbindkeys>(Sender::xdotool); });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString loadBefore = loadAverage();
    registerTakers();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary(loadBefore);
    return 0;
}

// Micro-benchmarks of the key path on X11, inside this process: the core runs here on the real grabs, its event
// loop spun by the benchmark. They time from an XTest press of a bound key to the core's call of the executor (no
// action runs, nothing is saved), and of an unbound key to a client window receiving it while the core runs, with
// no program running as the floor the server and the client set. They are no comparison with other programs: the
// press-to-result benchmark times the real program from outside beside other hotkey daemons. Run it as
//   scripts/with-x-display build/ci/bench/X11InProcessKeyPathBench
// Each iteration waits 0.2 s outside the timing, since the key trigger takes presses of one key closer than 0.18 s
// for the same press.

#include "Tobrin/engine/ActionExecuting.h"
#include "Tobrin/engine/EventTapManager.h"
#include "Tobrin/engine/RuntimeLog.h"
#include "Tobrin/engine/StatusLine.h"
#include "Tobrin/model/ActionUsageTracker.h"
#include "Tobrin/model/ConfiguredAction.h"
#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/platform/desktop/DesktopClock.h"
#include "Tobrin/platform/desktop/QtScheduler.h"
#include "Tobrin/platform/sim/SimSystem.h"
#include "Tobrin/platform/x11/X11Services.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr auto kBetweenPresses = std::chrono::milliseconds(200);
constexpr auto kGiveUp = std::chrono::seconds(2);

// Records when the core calls the executor with an accepted press.
class StartRecorder : public ActionExecuting {
public:
    void execute(const ConfiguredAction &) override { started = SteadyClock::now(); }
    std::optional<SteadyClock::time_point> started;
};

// Plays the keyboard through XTest on a connection of its own, as xdotool would.
class Keyboard {
public:
    Keyboard()
        : m_display(XOpenDisplay(nullptr))
    {
    }
    ~Keyboard()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool isOpen() const { return m_display != nullptr; }
    void key(KeySym keysym, bool down)
    {
        XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, keysym), down ? True : False, CurrentTime);
        XFlush(m_display);
    }

private:
    Display *m_display;
};

// A plain client window with the keyboard focus that notes when a key arrives.
class Client {
public:
    Client()
        : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display)
            return;
        const int screen = DefaultScreen(m_display);
        m_window = XCreateSimpleWindow(m_display, RootWindow(m_display, screen), 100, 100, 300, 200, 0,
            BlackPixel(m_display, screen), WhitePixel(m_display, screen));
        XSelectInput(m_display, m_window, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
        XMapRaised(m_display, m_window);
        XSync(m_display, False);
        // Mapped, then focused.
        for (int i = 0; i < 200; ++i) {
            XWindowAttributes a {};
            XGetWindowAttributes(m_display, m_window, &a);
            if (a.map_state == IsViewable)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
        XSync(m_display, False);
    }
    ~Client()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    // True when a key press arrived since the last call.
    bool takePress()
    {
        bool pressed = false;
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            pressed = pressed || event.type == KeyPress;
        }
        return pressed;
    }

private:
    Display *m_display;
    Window m_window = 0;
};

// The program's key path on the X11 backend: the profile store, the event taps and a recorder for the executor.
struct Program {
    explicit Program(std::unique_ptr<x11::X11Services> services)
        : x(std::move(services))
    {
        ConfiguredActionFields fields { .action = KeyAction::keyboardShortcut };
        CustomShortcut shortcut;
        shortcut.keyCode = 11;
        shortcut.command = true;
        fields.customShortcut = shortcut;
        profile.setConfig(ConfiguredAction(fields), FKey::f5);
        tap.setExecutor(&recorder);
        // F5 is bound and grabbed; F6 is neither.
        x->inputSources().setKeyGrabs({ KeyGrab { .keyCode = virtualKeyCode(FKey::f5) } });
        tap.createRoad(InputRoad::sessionTap);
    }
    std::unique_ptr<x11::X11Services> x;
    sim::SimSystem sys;
    desktop::DesktopClock clock;
    desktop::QtScheduler scheduler;
    ActionUsageTracker usage { sys.settings, sys.dataFolder, sys.console, clock };
    KeyProfile profile { sys.settings, sys.dataFolder, sys.console, x->workspace(), usage };
    StatusLine statusLine { scheduler };
    RuntimeLog log { clock, scheduler, sys.dataFolder };
    EventTapManager tap { profile, clock, scheduler, statusLine, log, x->inputSources(), sys.accessibility,
        sys.applicationShell, sys.studioWindow, sys.tactile };
    StartRecorder recorder;
};

// Presses the key, times until `arrived` holds (turning the Qt loop meanwhile), releases it and waits.
void measure(benchmark::State &state, Keyboard &keyboard, KeySym key, const std::function<bool()> &arrived)
{
    for (auto _ : state) {
        arrived(); // forget anything left from before
        const auto start = SteadyClock::now();
        keyboard.key(key, true);
        bool done = false;
        while (!(done = arrived()) && SteadyClock::now() - start < kGiveUp)
            QCoreApplication::processEvents();
        const auto end = SteadyClock::now();
        keyboard.key(key, false);
        if (!done) {
            state.SkipWithError("the key did not arrive");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        const auto pause = SteadyClock::now();
        while (SteadyClock::now() - pause < kBetweenPresses)
            QCoreApplication::processEvents();
    }
}

// Who takes the keys: the program's core, or nobody (what the server and the client cost alone).
enum class Taker { core, nobody };

// F5 is bound (time to the executor's call); F6 is not (time to the client receiving it).
void keyPath(benchmark::State &state, Taker taker, KeySym key)
{
    Keyboard keyboard;
    if (!keyboard.isOpen()) {
        state.SkipWithError("no X server (run through scripts/with-x-display)");
        return;
    }
    std::unique_ptr<Program> program;
    if (taker == Taker::core) {
        auto services = x11::X11Services::open();
        if (!services) {
            state.SkipWithError("the X server does not answer");
            return;
        }
        program = std::make_unique<Program>(std::move(services));
    }
    Client client;
    const bool toExecutor = key == XK_F5 && program;
    measure(state, keyboard, key, [&] {
        QCoreApplication::processEvents();
        if (!toExecutor)
            return client.takePress();
        const bool started = program->recorder.started.has_value();
        program->recorder.started.reset();
        return started;
    });
}

constexpr int kPresses = 40;

} // namespace

BENCHMARK_CAPTURE(keyPath, boundKeyToExecutorCall, Taker::core, XK_F5)
    ->UseManualTime()
    ->Iterations(kPresses)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keyPath, unboundKeyToClient, Taker::core, XK_F6)
    ->UseManualTime()
    ->Iterations(kPresses)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keyPath, unboundKeyToClientWithoutTheProgram, Taker::nobody, XK_F6)
    ->UseManualTime()
    ->Iterations(kPresses)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

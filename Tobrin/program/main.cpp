#include "Tobrin/app/AppDelegate.h"
#include "Tobrin/app/BackgroundModeManager.h"
#include "Tobrin/app/BatteryHelper.h"
#include "Tobrin/app/MenuBarExtraPresenter.h"
#include "Tobrin/app/desktop/DesktopEngine.h"
#include "Tobrin/app/desktop/GraphicalSession.h"
#include "Tobrin/app/desktop/QuitOnSignals.h"
#include "Tobrin/app/desktop/SingleInstance.h"
#include "Tobrin/app/desktop/TobrinApp.h"
#include "Tobrin/engine/AccessibilityHelper.h"
#include "Tobrin/engine/EventTapManager.h"
#include "Tobrin/engine/FnKeyModeHelper.h"
#include "Tobrin/engine/RuntimeLog.h"
#include "Tobrin/engine/StatusLine.h"
#include "Tobrin/main_window/StudioPresenters.h"
#include "Tobrin/main_window/widgets/MainContentView.h"
#include "Tobrin/model/ActionUsageTracker.h"
#include "Tobrin/model/FKey.h"
#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/platform/desktop/CanberraClickSound.h"
#include "Tobrin/platform/desktop/DesktopAccessibility.h"
#include "Tobrin/platform/desktop/DesktopApplicationShell.h"
#include "Tobrin/platform/desktop/DesktopClock.h"
#include "Tobrin/platform/desktop/DesktopEventPoster.h"
#include "Tobrin/platform/desktop/DesktopFnKeyPreference.h"
#include "Tobrin/platform/desktop/DesktopPasteboard.h"
#include "Tobrin/platform/desktop/DesktopPointer.h"
#include "Tobrin/platform/desktop/DesktopProcessControl.h"
#include "Tobrin/platform/desktop/DesktopProcessInfo.h"
#include "Tobrin/platform/desktop/DesktopScreens.h"
#include "Tobrin/platform/desktop/DesktopScriptRunner.h"
#include "Tobrin/platform/desktop/DesktopSessionControl.h"
#include "Tobrin/platform/desktop/DesktopUserFolders.h"
#include "Tobrin/platform/desktop/DesktopWindowList.h"
#include "Tobrin/platform/desktop/DesktopWorkspace.h"
#include "Tobrin/platform/desktop/NoHapticFeedback.h"
#include "Tobrin/platform/desktop/QProcessRunner.h"
#include "Tobrin/platform/desktop/QSettingsStore.h"
#include "Tobrin/platform/desktop/QtScheduler.h"
#include "Tobrin/platform/desktop/StandardDataFolder.h"
#include "Tobrin/platform/desktop/StdoutConsole.h"
#include "Tobrin/platform/desktop/SysfsDisplayBrightness.h"
#include "Tobrin/platform/desktop/SysfsPowerSource.h"
#include "Tobrin/platform/desktop/UnavailableInputSources.h"
#include "Tobrin/platform/desktop/XdgApplicationFolders.h"
#include "Tobrin/platform/desktop/XdgAutostartLoginItems.h"
#include "Tobrin/platform/freedesktop/FreedesktopServices.h"
#include "Tobrin/platform/x11/ToolkitSelectionRequests.h"
#include "Tobrin/platform/x11/X11ClipboardReader.h"
#include "Tobrin/platform/x11/X11Services.h"
#include "Tobrin/studio_keyboard/KeyboardTactileEngine.h"

#include <QApplication>
#include <QThreadPool>

#include <cstdio>
#include <optional>
#include <utility>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;
using namespace tobrin::desktop;

namespace {
// How long quitting waits for work still running in the background (a desktop-entry scan, a clipboard read).
constexpr int kBackgroundWorkGrace = 3000;
} // namespace

// The composition root: the desktop services, then the program's objects in dependency order, each installed as
// the shared instance; then the launch on the first turn of the event loop.
int main(int argc, char **argv)
{
    keepRunningOnFailedWrites();
    if (!GraphicalSession::isNamed(argc, argv))
        GraphicalSession::exitMissing();
    std::optional<GraphicalSession::StartGuard> startGuard(std::in_place);
    QApplication application(argc, argv);
    startGuard.reset();
    QApplication::setApplicationName(u"Tobrin"_s);
    QApplication::setQuitOnLastWindowClosed(false);

    // A second launch only wakes the running program, handing it any URLs it was given.
    const QList<QUrl> urls = SingleInstance::urlsIn(QCoreApplication::arguments());
    SingleInstance instance(SingleInstance::defaultSocketPath());
    if (!instance.listen()) {
        if (const QString refusal = instance.refusal(); !refusal.isEmpty()) {
            std::fprintf(stderr, "Tobrin cannot start: %s.\n", qPrintable(refusal));
            return 1;
        }
        QString why;
        if (instance.sendToRunning(urls, 3000, &why))
            return 0;
        std::fprintf(stderr, "Tobrin is already running but this start could not reach it: %s. Try again later.\n",
            qPrintable(why));
        return 1;
    }
    QuitOnSignals quitOnSignals;

    DesktopClock clock;
    QtScheduler scheduler;
    QSettingsStore settings;
    StandardDataFolder dataFolder;
    // Only this program writes here and none of its files is written yet: what interrupted writes of any of them
    // left behind goes.
    dataFolder.removeInterruptedWrites();
    StdoutConsole console;
    DesktopWorkspace desktopWorkspace;
    DesktopProcessInfo processInfo;
    DesktopScriptRunner scripts;
    QProcessRunner processes;
    DesktopFnKeyPreference fnKeyPreference;
    DesktopAccessibility desktopAccessibility;
    UnavailableInputSources noInputSources;
    CanberraClickSound clickSound;
    NoHapticFeedback haptics;
    XdgAutostartLoginItems loginItems;
    SysfsPowerSource powerSource;
    DesktopApplicationShell shell;
    DesktopWindowList desktopWindowList;
    DesktopEventPoster desktopEventPoster;
    // On an X11 desktop keys, windows and applications come from the X server; elsewhere the desktop services
    // stand in and no key is intercepted.
    const std::unique_ptr<x11::X11Services> x11
        = QGuiApplication::platformName() == u"xcb"_s ? x11::X11Services::open() : nullptr;
    Workspace &workspace = x11 ? static_cast<Workspace &>(x11->workspace()) : desktopWorkspace;
    Accessibility &accessibility = x11 ? static_cast<Accessibility &>(x11->accessibility()) : desktopAccessibility;
    InputSources &inputSources = x11 ? static_cast<InputSources &>(x11->inputSources()) : noInputSources;
    const WindowList &windowList = x11 ? static_cast<const WindowList &>(x11->windowList()) : desktopWindowList;
    EventPoster &x11EventPoster = x11 ? static_cast<EventPoster &>(x11->eventPoster()) : desktopEventPoster;
    DesktopPasteboard pasteboard;
    // On X11 the clipboard is read on connections and threads of their own, each read with its own timeout.
    std::unique_ptr<x11::X11ClipboardReader> clipboardReader;
    // There, too, the requests for what the program put on the clipboard tell when a paste's text was taken.
    std::unique_ptr<x11::ToolkitSelectionRequests> selectionRequests;
    if (x11) {
        pasteboard.setReader(x11::X11ClipboardReader::openingAtFirstRead(clipboardReader));
        selectionRequests = x11::ToolkitSelectionRequests::tellTaking(pasteboard);
    }
    DesktopUserFolders userFolders;
    DesktopScreens screens;
    DesktopPointer pointer;
    SysfsDisplayBrightness brightness;
    DesktopSessionControl session;
    // Power, screenshots, sound, players and brightness through the desktop's own services. A refusal or failure
    // they meet reaches the status line as a failure, which the log keeps; on the main thread.
    RuntimeLog runtimeLog(clock, scheduler, dataFolder);
    StatusLine statusLine(scheduler);
    // Settings are written in the background; a failed write is told where the user sees it.
    settings.setNotice([&statusLine, &runtimeLog](const NoticeText &text) {
        statusLine.show(text.shown);
        runtimeLog.write(u"[Tobrin] "_s + text.logged);
    });
    freedesktop::FreedesktopServices freedesktopServices(
        scripts, processes, x11EventPoster, brightness, [&statusLine](const QString &text) {
            QMetaObject::invokeMethod(
                &statusLine, [&statusLine, text] { statusLine.showFailure(text); }, Qt::QueuedConnection);
        });
    EventPoster &eventPoster = freedesktopServices.eventPoster();
    DesktopProcessControl processControl;

    ActionUsageTracker usage(settings, dataFolder, console, clock);
    KeyProfile keyProfile(settings, dataFolder, console, workspace, usage);
    XdgApplicationFolders applicationFolders;
    keyProfile.offerStoredProfiles(applicationFolders);
    // A mappings or usage file not read whole, or a failed save of either, is said where the user looks and where
    // it can be read later; what the start met is said once the loop runs.
    const auto reportStoreProblem = [&statusLine, &runtimeLog](const NoticeText &text) {
        statusLine.show(text.shown);
        runtimeLog.write(u"[Tobrin] "_s + text.logged);
    };
    QObject::connect(&keyProfile, &KeyProfile::problemReported, &statusLine, reportStoreProblem);
    QObject::connect(&usage, &ActionUsageTracker::problemReported, &statusLine, reportStoreProblem);
    for (const NoticeText &problem : usage.reportedNotices() + keyProfile.reportedNotices())
        QMetaObject::invokeMethod(
            &statusLine, [reportStoreProblem, problem] { reportStoreProblem(problem); }, Qt::QueuedConnection);
    // A bound key that another program holds in every combination runs nothing here: said once the loop runs, in the
    // key's own name. The grabs are made with the engine, so this is in place before it.
    if (x11)
        x11->inputSources().setHeldKeyNotice([&statusLine, &runtimeLog](const KeyGrab &grab) {
            const std::optional<FKey> key
                = grab.mediaKeyType ? fkeyFromSystemKeyType(*grab.mediaKeyType) : fkeyFromKeyCode(grab.keyCode);
            if (!key)
                return;
            const QString text = u"Another program (such as the window manager) holds %1; its binding does nothing "
                                 u"while that program holds the key"_s.arg(displayName(*key));
            QMetaObject::invokeMethod(
                &statusLine,
                [&statusLine, &runtimeLog, text] {
                    statusLine.show(text);
                    runtimeLog.write(u"[Tobrin] "_s + text);
                },
                Qt::QueuedConnection);
        });
    BackgroundModeManager backgroundMode(
        shell, settings, loginItems, freedesktopServices.scripts(), processInfo, clock, scheduler, runtimeLog);
    KeyboardTactileEngine tactile(keyProfile, settings, scheduler, shell, backgroundMode, clickSound, haptics);
    DesktopEngine engine({ .clock = clock,
                             .scheduler = scheduler,
                             .workspace = workspace,
                             .windows = windowList,
                             .inputSources = inputSources,
                             .poster = eventPoster,
                             .pasteboard = pasteboard,
                             .accessibility = accessibility,
                             .scripts = freedesktopServices.scripts(),
                             .processes = freedesktopServices.processes(),
                             .processInfo = processInfo,
                             .folders = userFolders,
                             .screens = screens,
                             .pointer = pointer,
                             .brightness = brightness,
                             .session = session,
                             .processControl = processControl,
                             .applicationShell = shell,
                             .tactile = tactile },
        settings, dataFolder, usage, keyProfile, statusLine, runtimeLog, shell, backgroundMode);
    EventTapManager &eventTap = engine.eventTap();
    if (x11)
        x11->setOwnApplicationId(processInfo.bundleIdentifier().value_or(QString()));
    else
        runtimeLog.write(u"[Tobrin] No X11 display: keys are not intercepted"_s);
    FnKeyModeHelper fnKeyMode(freedesktopServices.processes(), fnKeyPreference, console);
    AccessibilityHelper accessibilityHelper(accessibility, freedesktopServices.scripts(), scheduler);
    BatteryHelper battery(powerSource, scheduler);

    AppDelegate delegate(shell, scheduler, backgroundMode, eventTap, fnKeyMode, runtimeLog);
    shell.setDelegate(&delegate);
    MenuBarExtraPresenter menu(backgroundMode, keyProfile, fnKeyMode, accessibilityHelper, shell);
    const MainWindowServices studioServices { .profile = keyProfile,
        .interception = eventTap.state(),
        .statusLine = statusLine,
        .fnHelper = fnKeyMode,
        .batteryHelper = battery,
        .bgManager = backgroundMode,
        .accessibility = accessibilityHelper,
        .workspace = workspace,
        .usage = usage,
        .executor = engine.executor(),
        .shortcutPlayer = engine.executor(),
        .scheduler = scheduler,
        .applicationFolders = applicationFolders,
        .keyReader = x11 ? &x11->keyReader() : nullptr,
        .keyGrabs = &engine.engine().keyGrabs };
    // The studio window's presenters, composed when the window first opens; they outlive the window.
    std::unique_ptr<StudioPresenters> studioPresenters;
    TobrinApp app(shell, scheduler, delegate, menu, [&] {
        if (!studioPresenters)
            studioPresenters = std::make_unique<StudioPresenters>(studioServices, tactile);
        return new MainContentView(*studioPresenters);
    });

    QObject::connect(&instance, &SingleInstance::activationRequested, &shell, [&shell](const QList<QUrl> &sent) {
        if (sent.isEmpty())
            shell.reopen();
        else
            shell.openUrls(sent);
    });
    scheduler.nextTurn([&shell, urls] {
        shell.finishLaunching();
        if (!urls.isEmpty())
            shell.openUrls(urls);
    });

    const int status = QApplication::exec();
    // Background work holds references to the services below; it ends before they do.
    QThreadPool::globalInstance()->waitForDone(kBackgroundWorkGrace);
    // What is still being written reaches the disk while the status line and the log can still hear of it.
    settings.flush();
    settings.setNotice({});
    shell.setDelegate(nullptr);
    return status;
}

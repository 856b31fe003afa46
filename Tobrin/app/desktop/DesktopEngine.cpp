/*
 * Wires the engine to its three floating panels, the program's own windows and the clipboard
 * history. The panels are built first and handed to the engine; the history comes last, since it
 * needs parts of the finished engine. The panels reach back to the engine and the history through
 * callbacks that look them up only when called. From then on, changes in the application's active
 * state are passed on to all three panels.
 */
#include "Tobrin/app/desktop/DesktopEngine.h"

#include "Tobrin/app/BackgroundModeManager.h"
#include "Tobrin/engine/RuntimeLog.h"
#include "Tobrin/engine/StatusLine.h"
#include "Tobrin/panels/ActionsRingPresenter.h"
#include "Tobrin/panels/ClipboardHistoryPresenter.h"
#include "Tobrin/panels/LazyClipboardHistory.h"
#include "Tobrin/panels/QuickScratchpadPresenter.h"
#include "Tobrin/panels/widgets/ActionsRingWidget.h"
#include "Tobrin/panels/widgets/ClipboardHistoryWidget.h"
#include "Tobrin/panels/widgets/FloatingPanelWindow.h"
#include "Tobrin/panels/widgets/QuickScratchpadWidget.h"
#include "Tobrin/platform/desktop/DesktopApplicationShell.h"

#include <QGuiApplication>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::desktop {

namespace {

// A panel's data that could not be saved: the status line says so now, the log keeps it.
KeptFile::Notice saveNotice(StatusLine &statusLine, RuntimeLog &log)
{
    // Both objects are captured by reference, so they must outlive every holder of the returned
    // notice.
    return [&statusLine, &log](const NoticeText &text) {
        statusLine.show(text.shown);
        log.write(u"[Tobrin] "_s + text.logged);
    };
}

// Narrows the engine's services to the four a floating panel takes, so that all three share one
// scheduler, pointer, shell and set of screens.
FloatingPanel::Services panelServices(const EngineServices &services)
{
    return { .scheduler = services.scheduler,
        .screens = services.screens,
        .pointer = services.pointer,
        .shell = services.applicationShell };
}

} // namespace

// Members are built in the order the header declares them, whatever order is written here. The
// callbacks capture this while m_engine is not yet built and m_history is still null, so none of
// them may run before the constructor ends.
DesktopEngine::DesktopEngine(const EngineServices &services, SettingsStore &settings, DataFolder &dataFolder,
    ActionUsageTracker &usage, KeyProfile &keyProfile, StatusLine &statusLine, RuntimeLog &log,
    DesktopApplicationShell &shell, BackgroundModeManager &backgroundMode)
    : m_ownWindows(shell, backgroundMode)
    , m_scratchpadText({ .folder = dataFolder, .settings = settings, .notice = saveNotice(statusLine, log) })
    , m_actionsRing(
          panelServices(services), [this](const ConfiguredAction &action) { m_engine.executor.execute(action); },
          [](ActionsRingPresenter &view) { return FloatingPanelWindow::hosting<ActionsRingWidget>(view, false); })
    , m_clipboardHistory(
          panelServices(services), services.workspace, services.processInfo,
          [this]() -> ClipboardHistoryManager & { return m_history->shared(); },
          [](ClipboardHistoryPresenter &view) {
              return FloatingPanelWindow::hosting<ClipboardHistoryWidget>(view, true);
          })
    , m_scratchpad(panelServices(services), m_scratchpadText, services.pasteboard,
          [](QuickScratchpadPresenter &view) {
              return FloatingPanelWindow::hosting<QuickScratchpadWidget>(view, true);
          })
    , m_engine(services,
          { .usage = usage,
              .keyProfile = keyProfile,
              .statusLine = statusLine,
              .log = log,
              .studioWindow = backgroundMode,
              .panels = { m_actionsRing, m_clipboardHistory, m_scratchpad },
              .ownWindows = m_ownWindows })
{
    // Filled in here because m_history is declared first, before the engine whose keys it takes.
    // That place also makes it the last member destroyed, so it outlasts the panels that ask for
    // it.
    m_history
        = std::make_unique<LazyClipboardHistory>(ClipboardHistoryManager::Services { .pasteboard = services.pasteboard,
            .storage = { .folder = dataFolder, .settings = settings, .notice = saveNotice(statusLine, log) },
            .scheduler = services.scheduler,
            .clock = services.clock,
            .log = log,
            .workspace = services.workspace,
            .keys = m_engine.keys,
            .testEnvironment = m_engine.testEnvironment });
    // The desktop does not hide a program's panels when another application takes the keyboard; they follow the
    // program's active state themselves.
    QObject::connect(
        qApp, &QGuiApplication::applicationStateChanged, &m_scratchpad, [this](Qt::ApplicationState state) {
            // Inactive, hidden and suspended all count as not active. The connection ends with
            // m_scratchpad, the first of the three panels to be destroyed, so this never reaches a
            // panel that is gone.
            const bool active = state == Qt::ApplicationActive;
            // The casts give the list one element type, which it could not deduce from three
            // different classes.
            for (FloatingPanel *panel : { static_cast<FloatingPanel *>(&m_actionsRing),
                     static_cast<FloatingPanel *>(&m_clipboardHistory), static_cast<FloatingPanel *>(&m_scratchpad) })
                panel->setApplicationActive(active);
        });
}

// Defaulted here because the header only declares LazyClipboardHistory, and unique_ptr needs the
// full type to delete it.
DesktopEngine::~DesktopEngine() = default;

} // namespace tobrin::desktop

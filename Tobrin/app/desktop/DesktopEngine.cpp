#include "Tobrin/app/desktop/DesktopEngine.h"

#include "Tobrin/app/BackgroundModeManager.h"
#include "Tobrin/engine/EventTapManager.h"
#include "Tobrin/platform/desktop/DesktopApplicationShell.h"

#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::desktop {

namespace {

WindowCommands::OwnWindows ownWindows(DesktopApplicationShell &shell, const BackgroundModeManager &backgroundMode)
{
    return {
        [&backgroundMode] { return backgroundMode.mainWindow(); },
        [&shell]() -> std::optional<ApplicationShell::WindowId> {
            for (const ApplicationShell::Window &window : shell.windows()) {
                QWidget *widget = shell.widget(window.id);
                if (widget && widget->isActiveWindow())
                    return window.id;
            }
            return std::nullopt;
        },
        [&shell](ApplicationShell::WindowId id) {
            if (QWidget *widget = shell.widget(id))
                widget->showMinimized();
        },
    };
}

} // namespace

DesktopEngine::DesktopEngine(const EngineServices &s, ActionUsageTracker &usage, StatusLine &statusLine,
    EventTapManager &eventTap, DesktopApplicationShell &shell, const BackgroundModeManager &backgroundMode)
    : m_services(s)
    , m_statusLine(statusLine)
    , m_eventTap(eventTap)
    , m_testEnvironment(s.processInfo)
    , m_scriptLauncher(m_testEnvironment, s.scheduler, s.scripts, s.processes)
    , m_screenCapture(m_testEnvironment, m_scriptLauncher, s.folders, s.clock)
    , m_target(s.workspace, s.windows, s.scheduler, s.processInfo)
    , m_keys(s.poster, s.scheduler, m_testEnvironment, m_target)
    , m_actionsRing(s.console, u"actions ring"_s)
    , m_clipboardHistory(s.console, u"clipboard history"_s)
    , m_scratchpad(s.console, u"scratchpad"_s)
    , m_executor(usage, statusLine, m_testEnvironment, m_target, m_keys, s.pasteboard, s.scheduler, s.workspace,
          m_scriptLauncher, m_screenCapture, { m_actionsRing, m_clipboardHistory, m_scratchpad })
    , m_systemKeys(
          s.poster, s.scheduler, s.clock, m_scriptLauncher, s.scripts, s.brightness, s.pointer, s.screens, statusLine)
    , m_appLauncher(s.workspace, s.folders, s.pasteboard, m_keys, s.scheduler, m_testEnvironment, statusLine)
    , m_snapper(s.workspace, s.accessibility, s.screens, m_target, s.scheduler, m_scriptLauncher, statusLine)
    , m_windowCommands(s.workspace, s.accessibility, m_target, m_scriptLauncher, statusLine, shell,
          ownWindows(shell, backgroundMode))
    , m_power(m_testEnvironment, m_scriptLauncher, s.scheduler, s.session, s.workspace, s.accessibility, statusLine)
    , m_forceQuit(m_testEnvironment, m_target, m_keys, m_scriptLauncher, s.processControl, statusLine)
{
    ActionExecutor::Operations &operations = m_executor.operations();
    m_systemKeys.installInto(operations);
    m_appLauncher.installInto(operations);
    m_snapper.installInto(operations);
    m_windowCommands.installInto(operations);
    m_power.installInto(operations);
    m_forceQuit.installInto(operations);
    operations.quickFlip = [this](const std::optional<QString> &companion) { quickFlipManager().quickFlip(companion); };
    ActionExecutor::setShared(&m_executor);
    eventTap.setExecutor(&m_executor);
}

DesktopEngine::~DesktopEngine()
{
    m_eventTap.setExecutor(nullptr);
    ActionExecutor::setShared(nullptr);
    if (m_quickFlip)
        AppQuickFlipManager::setShared(nullptr);
}

AppQuickFlipManager &DesktopEngine::quickFlipManager()
{
    if (!m_quickFlip) {
        m_quickFlip = std::make_unique<AppQuickFlipManager>(
            m_services.workspace, m_services.scheduler, m_testEnvironment, m_services.processInfo, m_statusLine);
        AppQuickFlipManager::setShared(m_quickFlip.get());
    }
    return *m_quickFlip;
}

} // namespace tobrin::desktop

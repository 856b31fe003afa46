#include "Tobrin/app/desktop/DesktopEngine.h"

#include "Tobrin/app/BackgroundModeManager.h"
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

DesktopEngine::DesktopEngine(const EngineServices &services, ConsoleSink &console, ActionUsageTracker &usage,
    KeyProfile &keyProfile, StatusLine &statusLine, RuntimeLog &log, DesktopApplicationShell &shell,
    BackgroundModeManager &backgroundMode)
    : m_actionsRing(console, u"actions ring"_s)
    , m_clipboardHistory(console, u"clipboard history"_s)
    , m_scratchpad(console, u"scratchpad"_s)
    , m_engine(services,
          { .usage = usage,
              .keyProfile = keyProfile,
              .statusLine = statusLine,
              .log = log,
              .studioWindow = backgroundMode,
              .panels = { m_actionsRing, m_clipboardHistory, m_scratchpad },
              .ownWindows = ownWindows(shell, backgroundMode) })
{
}

DesktopEngine::~DesktopEngine() = default;

} // namespace tobrin::desktop

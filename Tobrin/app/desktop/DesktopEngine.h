#pragma once

#include "Tobrin/engine/Engine.h"
#include "Tobrin/platform/desktop/UnavailablePanel.h"

namespace tobrin {
class BackgroundModeManager;
} // namespace tobrin

namespace tobrin::desktop {

class DesktopApplicationShell;

// The engine as the desktop program runs it: the floating panels this desktop does not offer yet, and the
// program's own windows as the widgets know them.
class DesktopEngine {
public:
    DesktopEngine(const EngineServices &services, ConsoleSink &console, ActionUsageTracker &usage,
        KeyProfile &keyProfile, StatusLine &statusLine, RuntimeLog &log, DesktopApplicationShell &shell,
        BackgroundModeManager &backgroundMode);
    ~DesktopEngine();

    DesktopEngine(const DesktopEngine &) = delete;
    DesktopEngine &operator=(const DesktopEngine &) = delete;

    Engine &engine() { return m_engine; }
    ActionExecutor &executor() { return m_engine.executor; }
    EventTapManager &eventTap() { return m_engine.eventTap; }

private:
    UnavailablePanel m_actionsRing;
    UnavailablePanel m_clipboardHistory;
    UnavailablePanel m_scratchpad;
    Engine m_engine;
};

} // namespace tobrin::desktop

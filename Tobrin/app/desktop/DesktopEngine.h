#pragma once

#include "Tobrin/app/desktop/DesktopOwnWindows.h"
#include "Tobrin/engine/Engine.h"
#include "Tobrin/panels/ActionsRingManager.h"
#include "Tobrin/panels/ClipboardHistoryHUDManager.h"
#include "Tobrin/panels/QuickScratchpadManager.h"
#include "Tobrin/panels/ScratchpadStore.h"

#include <memory>

namespace tobrin {
class BackgroundModeManager;
class DataFolder;
class LazyClipboardHistory;
class SettingsStore;
} // namespace tobrin

namespace tobrin::desktop {

class DesktopApplicationShell;

// The engine as the desktop program runs it: the three floating panels as windows of the desktop, and the
// program's own windows as the widgets know them.
class DesktopEngine {
public:
    DesktopEngine(const EngineServices &services, SettingsStore &settings, DataFolder &dataFolder,
        ActionUsageTracker &usage, KeyProfile &keyProfile, StatusLine &statusLine, RuntimeLog &log,
        DesktopApplicationShell &shell, BackgroundModeManager &backgroundMode);
    ~DesktopEngine();

    DesktopEngine(const DesktopEngine &) = delete;
    DesktopEngine &operator=(const DesktopEngine &) = delete;

    Engine &engine() { return m_engine; }
    ActionExecutor &executor() { return m_engine.executor; }
    EventTapManager &eventTap() { return m_engine.eventTap; }

private:
    // Made once the engine stands, as it pastes through the engine's key synthesis; the panel makes the history
    // itself at its first show.
    std::unique_ptr<LazyClipboardHistory> m_history;
    DesktopOwnWindows m_ownWindows;
    ScratchpadStore m_scratchpadText;
    ActionsRingManager m_actionsRing;
    ClipboardHistoryHUDManager m_clipboardHistory;
    QuickScratchpadManager m_scratchpad;
    Engine m_engine;
};

} // namespace tobrin::desktop

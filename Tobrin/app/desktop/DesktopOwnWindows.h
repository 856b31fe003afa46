#pragma once

#include "Tobrin/engine/OwnWindows.h"

namespace tobrin {
class BackgroundModeManager;
}

namespace tobrin::desktop {

class DesktopApplicationShell;

// The program's own windows as the widgets know them: the studio window the background mode keeps, the active
// window of the shell's, and minimising through the window itself.
class DesktopOwnWindows : public OwnWindows {
public:
    DesktopOwnWindows(DesktopApplicationShell &shell, const BackgroundModeManager &backgroundMode);

    std::optional<ApplicationShell::WindowId> studioWindow() const override;
    std::optional<ApplicationShell::WindowId> keyWindow() const override;
    void miniaturize(ApplicationShell::WindowId id) override;

private:
    DesktopApplicationShell &m_shell;
    const BackgroundModeManager &m_backgroundMode;
};

} // namespace tobrin::desktop

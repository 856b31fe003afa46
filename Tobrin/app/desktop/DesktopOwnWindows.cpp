/*
 * Answers which of the program's windows is the studio or the active one, and minimises by id,
 * asking the manager and the shell afresh at each call.
 */
#include "Tobrin/app/desktop/DesktopOwnWindows.h"

#include "Tobrin/app/BackgroundModeManager.h"
#include "Tobrin/platform/desktop/DesktopApplicationShell.h"

#include <QWidget>

namespace tobrin::desktop {

DesktopOwnWindows::DesktopOwnWindows(DesktopApplicationShell &shell, const BackgroundModeManager &backgroundMode)
    : m_shell(shell)
    , m_backgroundMode(backgroundMode)
{
}

std::optional<ApplicationShell::WindowId> DesktopOwnWindows::studioWindow() const
{
    return m_backgroundMode.mainWindow();
}

std::optional<ApplicationShell::WindowId> DesktopOwnWindows::keyWindow() const
{
    for (const ApplicationShell::Window &window : m_shell.windows()) {
        QWidget *widget = m_shell.widget(window.id);
        // An entry without a widget is skipped; the first active one wins.
        if (widget && widget->isActiveWindow())
            return window.id;
    }
    return std::nullopt;
}

void DesktopOwnWindows::miniaturize(ApplicationShell::WindowId id)
{
    // An id that has no widget is ignored.
    if (QWidget *widget = m_shell.widget(id))
        widget->showMinimized();
}

} // namespace tobrin::desktop

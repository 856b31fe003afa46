#pragma once

#include "Tobrin/engine/ActionOperations.h"
#include "Tobrin/engine/OwnWindows.h"
#include "Tobrin/platform/ApplicationShell.h"

#include <QString>

namespace tobrin {

class Accessibility;
class StatusLine;
class ScriptLauncher;
class TargetApplication;
class Workspace;

// Full screen and minimise for the window the user works in. They act on the target application's window
// through the Accessibility interface without activating anything, try the window's attribute and its button in
// a fixed order, and fall back to a script on the frontmost window. Minimise takes the program's own window
// while the program is in front. Main thread only; each runs to its end at once.
class WindowCommands : public WindowOperations {
public:
    WindowCommands(Workspace &workspace, Accessibility &accessibility, TargetApplication &target,
        ScriptLauncher &scripts, StatusLine &statusLine, const ApplicationShell &shell, OwnWindows &ownWindows);

    // The full-screen button, else the full-screen attribute flipped, else the script.
    void executeToggleFullscreen() override;
    // The program's own window while it is in front; else the target's window: its minimised attribute, else its
    // minimise button, else the script.
    void executeMinimizeWindow() override;

    static QString fullScreenScript();
    static QString minimizeScript();

private:
    bool minimizeOwnWindow();

    Workspace &m_workspace;
    Accessibility &m_accessibility;
    TargetApplication &m_target;
    ScriptLauncher &m_scripts;
    StatusLine &m_statusLine;
    const ApplicationShell &m_shell;
    OwnWindows &m_ownWindows;
};

} // namespace tobrin

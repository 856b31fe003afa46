/*
 * Switches the user's window in and out of full screen and minimises it. Both commands resolve a
 * target application, take its window from applicationWindow and try Accessibility calls until one
 * reports success. A script run without waiting for its outcome is the last resort, and a short
 * text in the status line tells what was done. Minimising first looks at whether the program
 * itself is in front, because its own windows go through OwnWindows instead.
 */
#include "Tobrin/engine/WindowCommands.h"

#include "Tobrin/engine/ScriptLauncher.h"
#include "Tobrin/engine/StatusLine.h"
#include "Tobrin/engine/TargetApplication.h"
#include "Tobrin/engine/WindowSnapper.h"
#include "Tobrin/platform/Accessibility.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

WindowCommands::WindowCommands(Workspace &workspace, Accessibility &accessibility, TargetApplication &target,
    ScriptLauncher &scripts, StatusLine &statusLine, const ApplicationShell &shell, OwnWindows &ownWindows)
    : m_workspace(workspace)
    , m_accessibility(accessibility)
    , m_target(target)
    , m_scripts(scripts)
    , m_statusLine(statusLine)
    , m_shell(shell)
    , m_ownWindows(ownWindows)
{
}

void WindowCommands::executeToggleFullscreen()
{
    // With no target the window stays empty too, and control goes straight to the script.
    const std::optional<RunningApplication> target = m_target.resolveTargetApplication(m_target.myBundleIdOrBuiltIn());
    const std::optional<AccessibilityWindow> window
        = target ? applicationWindow(m_accessibility, target->processIdentifier) : std::nullopt;
    if (window) {
        // A successful press does not tell which way the window went, hence the neutral text.
        if (m_accessibility.pressButton(*window, AccessibilityButton::fullScreen)) {
            m_statusLine.show(u"Full-Screen Mode Toggled"_s);
            return;
        }
        // An unreadable state leaves nothing to flip, so the script takes over.
        if (const std::optional<bool> fullScreen = m_accessibility.isFullScreen(*window)) {
            if (m_accessibility.setFullScreen(*window, !*fullScreen)) {
                // The value was read before the flip: true means the window has just left full
                // screen.
                m_statusLine.show(*fullScreen ? u"Exited Full-Screen Mode"_s : u"Entered Full-Screen Mode"_s);
                return;
            }
        }
    }
    // The script picks the frontmost process itself, so it may act on another application than the
    // resolved target.
    m_scripts.runAsyncAppleScript(fullScreenScript());
    m_statusLine.show(u"Full-Screen Mode Toggled"_s);
}

void WindowCommands::executeMinimizeWindow()
{
    const QString mine = m_target.myBundleIdOrBuiltIn();
    const std::optional<RunningApplication> front = m_workspace.frontmostApplication();
    // The call that minimises stands last, so it runs only once the program is known to be in
    // front. When it finds no window it returns false and the target is tried below.
    if (front && !front->bundleIdentifier.isEmpty() && front->bundleIdentifier == mine && minimizeOwnWindow()) {
        m_statusLine.show(u"Window Minimized"_s);
        return;
    }

    std::optional<RunningApplication> target = m_target.resolveTargetApplication(mine);
    if (!target)
        target = front;
    // Nothing is in front and nothing qualifies: no script runs and no text is shown.
    if (!target)
        return;
    const std::optional<AccessibilityWindow> window = applicationWindow(m_accessibility, target->processIdentifier);
    // The button is pressed only when setting the attribute fails, so one command does not act
    // twice.
    const bool minimized = window
        && (m_accessibility.setMinimized(*window, true)
            || m_accessibility.pressButton(*window, AccessibilityButton::minimize));
    if (!minimized)
        m_scripts.runAsyncAppleScript(minimizeScript());
    m_statusLine.show(u"Window Minimized"_s);
}

bool WindowCommands::minimizeOwnWindow()
{
    std::optional<ApplicationShell::WindowId> window = m_ownWindows.studioWindow();
    if (!window)
        window = m_ownWindows.keyWindow();
    // The last choice is the first window in the shell's list that is not a panel.
    if (!window) {
        for (const ApplicationShell::Window &candidate : m_shell.windows()) {
            if (!candidate.isPanel) {
                window = candidate.id;
                break;
            }
        }
    }
    if (!window)
        return false;
    m_ownWindows.miniaturize(*window);
    return true;
}

// Each failed menu click raises an error that leads into the next attempt, and each successful one
// returns, so the keystroke is sent only after all three titles have failed. An application whose
// View menu uses other titles ends at the keystroke.
QString WindowCommands::fullScreenScript()
{
    return QStringList {
        u"tell application \"System Events\""_s,
        u"    set frontApp to first application process whose frontmost is true"_s,
        u"    tell frontApp"_s,
        u"        try"_s,
        u"            click menu item \"Enter Full Screen\" of menu \"View\" of menu bar 1"_s,
        u"            return"_s,
        u"        on error"_s,
        u"            try"_s,
        u"                click menu item \"Exit Full Screen\" of menu \"View\" of menu bar 1"_s,
        u"                return"_s,
        u"            on error"_s,
        u"                try"_s,
        u"                    click menu item \"Toggle Full Screen\" of menu \"View\" of menu bar 1"_s,
        u"                    return"_s,
        u"                on error"_s,
        u"                    -- Standard macOS key combination fallback (^\u2318F)"_s,
        u"                    keystroke \"f\" using {control down, command down}"_s,
        u"                end try"_s,
        u"            end try"_s,
        u"        end try"_s,
        u"    end tell"_s,
        u"end tell"_s,
    }
        .join(u'\n');
}

// The count keeps the script from addressing window 1 of an application without windows; it then
// does nothing.
QString WindowCommands::minimizeScript()
{
    return QStringList {
        u"tell application \"System Events\""_s,
        u"    set frontApp to first application process whose frontmost is true"_s,
        u"    if (count of windows of frontApp) > 0 then"_s,
        u"        set value of attribute \"AXMinimized\" of window 1 of frontApp to true"_s,
        u"    end if"_s,
        u"end tell"_s,
    }
        .join(u'\n');
}

} // namespace tobrin

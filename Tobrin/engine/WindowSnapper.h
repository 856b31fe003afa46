#pragma once

#include "Tobrin/engine/ActionOperations.h"
#include "Tobrin/engine/WindowSnapPosition.h"
#include "Tobrin/platform/Accessibility.h"
#include "Tobrin/platform/Screens.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <optional>

namespace tobrin {

class StatusLine;
class Scheduler;
class ScriptLauncher;
class TargetApplication;
class Workspace;
struct RunningApplication;

// The window an application's window commands act on: its focused window, else the first of its windows.
std::optional<AccessibilityWindow> applicationWindow(
    const Accessibility &accessibility, std::int64_t processIdentifier);

// Tiles the window the user works in to the left or right half of its screen, or fills the screen with it and,
// pressed again, puts it back where it was. Works on other applications' windows through the Accessibility
// interface and falls back to a script when no window can be reached. Main thread only.
class WindowSnapper : public WindowSnapOperation {
public:
    // How long an activated application gets to come forward before its window is moved.
    static constexpr double kActivationDelay = 0.06;
    // A window this close to the visible frame on every edge counts as filling it.
    static constexpr double kMaximizedTolerance = 16.0;

    // A window frame in Accessibility coordinates: top-left origin, y growing downwards.
    struct Frame {
        QPointF origin;
        QSizeF size;

        friend bool operator==(const Frame &, const Frame &) = default;
    };

    WindowSnapper(Workspace &workspace, Accessibility &accessibility, const Screens &screens, TargetApplication &target,
        Scheduler &scheduler, ScriptLauncher &scripts, StatusLine &statusLine);

    // Snaps the target application's window; when the program is in front and another application is the
    // target, activates that one first and snaps 60 ms later. Returns at once.
    void snapFrontWindow(WindowSnapPosition position) override;

    // Sets the position, the size, then the position again (an application may move a window it resizes).
    void applyWindowBounds(const AccessibilityWindow &window, QPointF point, QSizeF size);

    // The frame saved for the process before it was first snapped; none when nothing is saved.
    std::optional<Frame> savedFrame(std::int64_t processIdentifier) const;

    // The script that snaps the frontmost window where nothing can be reached through Accessibility.
    static QString fallbackScript(WindowSnapPosition position);

    // Geometry, with H the primary screen's height that turns bottom-left screen coordinates into
    // Accessibility ones.
    // H: the first screen's height, else the main screen's, else 0.
    static double referenceHeight(const QList<ScreenInfo> &screens, const std::optional<ScreenInfo> &mainScreen);
    // The screen that holds the window's centre, else its top-left corner, else the main screen, else the first.
    static std::optional<ScreenInfo> screenForWindow(const QList<ScreenInfo> &screens,
        const std::optional<ScreenInfo> &mainScreen, const Frame &window, double referenceHeight);
    // The visible frame in Accessibility coordinates, or its left or right half.
    static Frame targetFrame(WindowSnapPosition position, const QRectF &visibleFrame, double referenceHeight);
    // Whether the window lies within the tolerance of the frame on every edge.
    static bool isMaximized(const Frame &window, const Frame &filled);

private:
    void snap(const RunningApplication &target, WindowSnapPosition position);

    Workspace &m_workspace;
    Accessibility &m_accessibility;
    const Screens &m_screens;
    TargetApplication &m_target;
    Scheduler &m_scheduler;
    ScriptLauncher &m_scripts;
    StatusLine &m_statusLine;
    // Kept for the run, by process: any window of the application can be restored to it.
    QHash<std::int64_t, Frame> m_preSnapFrames;
};

} // namespace tobrin

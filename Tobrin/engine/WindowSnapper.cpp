/*
 * Moves and resizes the target application's window to half or all of a screen's visible frame. A
 * request resolves the target, brings it forward first if the program is in front, and then reads
 * the window's frame, picks its screen and computes the new bounds. Screen frames are converted to
 * Accessibility coordinates before they are compared with a window or applied to it. Frames
 * remembered by process let a second maximise undo the first, so each branch must save or remove
 * them before it moves the window.
 */
#include "Tobrin/engine/WindowSnapper.h"

#include "Tobrin/engine/ScriptLauncher.h"
#include "Tobrin/engine/StatusLine.h"
#include "Tobrin/engine/TargetApplication.h"
#include "Tobrin/platform/Scheduler.h"
#include "Tobrin/platform/Workspace.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

std::optional<AccessibilityWindow> applicationWindow(const Accessibility &accessibility, std::int64_t processIdentifier)
{
    if (auto focused = accessibility.focusedWindow(processIdentifier))
        return focused;
    const QList<AccessibilityWindow> windows = accessibility.windows(processIdentifier);
    // An empty list has no first element to return.
    if (windows.isEmpty())
        return std::nullopt;
    return windows.first();
}

namespace {

// The minimum edges belong to the rectangle, the maximum edges do not.
bool contains(const QRectF &rect, QPointF point)
{
    // Screens that touch do not both claim the shared edge: with one spanning x 0 to 1440 and the
    // next starting at 1440, a point at 1440 lies on the second only.
    return point.x() >= rect.left() && point.x() < rect.left() + rect.width() && point.y() >= rect.top()
        && point.y() < rect.top() + rect.height();
}

// Turns the bottom-left origin into a top-left one by measuring from the top edge. With a
// reference height of 900, a frame at y 0 that is 875 high gets y = 900 - (0 + 875) = 25.
QRectF toAccessibility(const QRectF &frame, double referenceHeight)
{
    return { frame.x(), referenceHeight - (frame.y() + frame.height()), frame.width(), frame.height() };
}

} // namespace

WindowSnapper::WindowSnapper(Workspace &workspace, Accessibility &accessibility, const Screens &screens,
    TargetApplication &target, Scheduler &scheduler, ScriptLauncher &scripts, StatusLine &statusLine)
    : m_workspace(workspace)
    , m_accessibility(accessibility)
    , m_screens(screens)
    , m_target(target)
    , m_scheduler(scheduler)
    , m_scripts(scripts)
    , m_statusLine(statusLine)
{
}

void WindowSnapper::snapFrontWindow(WindowSnapPosition position)
{
    const std::optional<QString> myBundleId = m_target.myBundleId();
    const bool programFrontmost = m_target.isProgramFrontmost();
    const std::optional<RunningApplication> target = m_target.resolveTargetApplication(myBundleId);
    if (!target)
        return;
    // When the program itself is the only target, the identifiers match and its window is snapped
    // at once.
    if (programFrontmost && TargetApplication::bundleIdOf(*target) != myBundleId) {
        m_workspace.activateApplication(*target);
        // The block holds its own copy of the target, since the local one is gone when the timer
        // fires.
        m_scheduler.after(kActivationDelay, [this, app = *target, position] { snap(app, position); });
        return;
    }
    snap(*target, position);
}

void WindowSnapper::snap(const RunningApplication &target, WindowSnapPosition position)
{
    const std::int64_t pid = target.processIdentifier;
    const std::optional<AccessibilityWindow> window = applicationWindow(m_accessibility, pid);
    if (!window) {
        // This path saves no frame and shows no text.
        m_scripts.runAsyncAppleScript(fallbackScript(position));
        return;
    }

    const Frame current { m_accessibility.windowPosition(*window).value_or(QPointF(0, 0)),
        m_accessibility.windowSize(*window).value_or(QSizeF(0, 0)) };
    const QList<ScreenInfo> screens = m_screens.screens();
    const std::optional<ScreenInfo> mainScreen = m_screens.mainScreen();
    const double height = referenceHeight(screens, mainScreen);
    const std::optional<ScreenInfo> screen = screenForWindow(screens, mainScreen, current, height);
    const QRectF visible = screen ? screen->visibleFrame : QRectF();
    const Frame filled = targetFrame(WindowSnapPosition::maximize, visible, height);

    if (position != WindowSnapPosition::maximize) {
        // Only the first snap saves a frame: a window snapped left and then right still has the
        // frame from before the left snap on record.
        if (!m_preSnapFrames.contains(pid))
            m_preSnapFrames.insert(pid, current);
        const Frame half = targetFrame(position, visible, height);
        applyWindowBounds(*window, half.origin, half.size);
        m_statusLine.show(
            position == WindowSnapPosition::left ? u"Window Snapped Left (50%)"_s : u"Window Snapped Right (50%)"_s);
        return;
    }

    // An unknown state compares unequal to true and is treated like a window that is not in full
    // screen.
    if (m_accessibility.isFullScreen(*window) == true) {
        m_accessibility.setFullScreen(*window, false);
        m_statusLine.show(u"Window Restored"_s);
        return;
    }
    if (!isMaximized(current, filled)) {
        // Replaces any older frame, so maximising a window from the left half and pressing again
        // returns it to the left half.
        m_preSnapFrames.insert(pid, current);
        applyWindowBounds(*window, filled.origin, filled.size);
        m_statusLine.show(u"Window Maximized"_s);
        return;
    }
    if (const std::optional<Frame> saved = savedFrame(pid)) {
        // Forgetting the frame lets the next snap record a fresh one.
        m_preSnapFrames.remove(pid);
        applyWindowBounds(*window, saved->origin, saved->size);
        m_statusLine.show(u"Window Restored"_s);
        return;
    }
    // The window already fills the screen and nothing was saved: it is aligned exactly to the
    // frame, within the tolerance it had been off by.
    applyWindowBounds(*window, filled.origin, filled.size);
    m_statusLine.show(u"Window Maximized"_s);
}

void WindowSnapper::applyWindowBounds(const AccessibilityWindow &window, QPointF point, QSizeF size)
{
    m_accessibility.setWindowPosition(window, point);
    m_accessibility.setWindowSize(window, size);
    m_accessibility.setWindowPosition(window, point);
}

std::optional<WindowSnapper::Frame> WindowSnapper::savedFrame(std::int64_t processIdentifier) const
{
    const auto found = m_preSnapFrames.constFind(processIdentifier);
    if (found == m_preSnapFrames.constEnd())
        return std::nullopt;
    return *found;
}

double WindowSnapper::referenceHeight(const QList<ScreenInfo> &screens, const std::optional<ScreenInfo> &mainScreen)
{
    if (!screens.isEmpty())
        return screens.first().frame.height();
    return mainScreen ? mainScreen->frame.height() : 0.0;
}

std::optional<ScreenInfo> WindowSnapper::screenForWindow(const QList<ScreenInfo> &screens,
    const std::optional<ScreenInfo> &mainScreen, const Frame &window, double referenceHeight)
{
    const QPointF centre(window.origin.x() + window.size.width() * 0.5, window.origin.y() + window.size.height() * 0.5);
    // The centre is tested against every screen before the corner is tried, so a window whose
    // corner hangs over onto a neighbouring screen stays with the one holding its middle.
    for (const QPointF &point : { centre, window.origin }) {
        for (const ScreenInfo &screen : screens) {
            if (contains(toAccessibility(screen.frame, referenceHeight), point))
                return screen;
        }
    }
    if (mainScreen)
        return mainScreen;
    if (!screens.isEmpty())
        return screens.first();
    return std::nullopt;
}

// With a reference height of 900 and a visible frame of 1440 by 875 at (0, 0), the converted frame
// starts at (0, 25). Left gives 720 by 875 at (0, 25), right the same size at (720, 25), and
// maximise all 1440 by 875.
WindowSnapper::Frame WindowSnapper::targetFrame(
    WindowSnapPosition position, const QRectF &visibleFrame, double referenceHeight)
{
    const QRectF visible = toAccessibility(visibleFrame, referenceHeight);
    switch (position) {
    case WindowSnapPosition::left:
        return { visible.topLeft(), QSizeF(visible.width() * 0.5, visible.height()) };
    case WindowSnapPosition::right:
        return { QPointF(visible.x() + visible.width() * 0.5, visible.y()),
            QSizeF(visible.width() * 0.5, visible.height()) };
    case WindowSnapPosition::maximize:
        break;
    }
    return { visible.topLeft(), visible.size() };
}

// Position and size are compared one by one, and a difference of exactly 16 is already too much:
// against a height of 875, 860 counts as filling and 859 does not.
bool WindowSnapper::isMaximized(const Frame &window, const Frame &filled)
{
    // Written so that a value that is not a number fails every comparison and counts as not maximised.
    return std::abs(window.origin.x() - filled.origin.x()) < kMaximizedTolerance
        && std::abs(window.origin.y() - filled.origin.y()) < kMaximizedTolerance
        && std::abs(window.size.width() - filled.size.width()) < kMaximizedTolerance
        && std::abs(window.size.height() - filled.size.height()) < kMaximizedTolerance;
}

QString WindowSnapper::fallbackScript(WindowSnapPosition position)
{
    // Left and maximise share a position, while left and right share a size. For desktop bounds of
    // {0, 0, 1440, 900}, right gives position {720, 25} and size {720, 875}, and maximise gives
    // {0, 25} and {1440, 875}.
    const QString position8 = position == WindowSnapPosition::right
        ? u"            set position of frontWin to {x + screenW / 2, 25}"_s
        : u"            set position of frontWin to {x, 25}"_s;
    const QString size9 = position == WindowSnapPosition::maximize
        ? u"            set size of frontWin to {screenW, screenH - 25}"_s
        : u"            set size of frontWin to {screenW / 2, screenH - 25}"_s;
    return QStringList {
        u"tell application \"Finder\" to set screenBounds to bounds of window of desktop"_s,
        u"tell application \"System Events\""_s,
        u"    set frontApp to first application process whose frontmost is true"_s,
        u"    tell frontApp"_s,
        u"        if (count of windows) > 0 then"_s,
        u"            set frontWin to front window"_s,
        u"            set {x, y, screenW, screenH} to screenBounds"_s,
        position8,
        size9,
        u"        end if"_s,
        u"    end tell"_s,
        u"end tell"_s,
    }
        .join(u'\n');
}

} // namespace tobrin

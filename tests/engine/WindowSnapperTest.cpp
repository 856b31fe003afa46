/*
 * Snaps simulated windows to the left half, the right half or the whole of a screen's visible
 * frame and checks the resulting frames, effects and statuses. Screens are given with y growing
 * upwards from the bottom, windows with y growing downwards from the top, so expected frames are
 * converted through a reference height. The snapper remembers one frame per process id for a later
 * restore, so the order of snaps within a world matters. When no window can be reached it falls
 * back to a script.
 */
#include "Tobrin/engine/WindowSnapper.h"

#include "WindowWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using namespace windows;
using Frame = tobrin::WindowSnapper::Frame;
using Window = tobrin::sim::SimAccessibility::Window;

namespace {

// A 1440 x 900 screen with a 25-point menu bar and a 70-point Dock at the bottom.
const ScreenInfo kLaptop { QRectF(0, 0, 1440, 900), QRectF(0, 70, 1440, 805) };

// Takes the top-left corner in Accessibility coordinates and leaves the other window properties at
// their defaults, for a test to change before adding the window.
Window windowAt(double x, double y, double w, double h)
{
    Window window;
    window.position = QPointF(x, y);
    window.size = QSizeF(w, h);
    return window;
}

struct SnapperWorld : WindowWorld {
    // This body runs after the snapper member is constructed, and tests replace the screens later
    // still, so the snapper must not settle on a screen list at construction.
    SnapperWorld() { sys.screens.setScreens({ kLaptop }); }

    // Gives Safari one window and returns its id.
    std::uint64_t safariWindow(const Window &window) { return sys.accessibility.addWindow(kSafariPid, window); }
    // Reads the simulation's own state, not what Accessibility would report, so it works for a
    // window whose position and size are marked unreadable.
    Frame frameOf(std::int64_t pid, std::uint64_t id) const
    {
        const auto w = sys.accessibility.window(pid, id);
        return w ? Frame { w->position, w->size } : Frame {};
    }

    WindowSnapper snapper { sys.workspace, sys.accessibility, sys.screens, target, sys.scheduler, scripts, statusLine };
};

Frame frame(double x, double y, double w, double h) { return { QPointF(x, y), QSizeF(w, h) }; }

} // namespace

// The expected y is the reference height minus the top of the visible frame. On the laptop that is
// 900 - (70 + 805) = 25, on the right screen 900 - 1055 = -155, on the one above 900 - (900 + 875)
// = -875.
TEST(WindowSnapper, TilesWithinTheVisibleFrameOfTheScreenHoldingTheWindow)
{
    // A 1920 x 1080 screen to the right of the laptop's, its bottom edge level with the laptop's.
    const ScreenInfo right { QRectF(1440, 0, 1920, 1080), QRectF(1440, 0, 1920, 1055) };
    // A screen above the laptop's.
    const ScreenInfo above { QRectF(0, 900, 1440, 900), QRectF(0, 900, 1440, 875) };
    struct Case {
        const char *name;
        QList<ScreenInfo> screens;
        qsizetype mainIndex;
        Frame window;
        WindowSnapPosition position;
        Frame expected;
    };
    // The window's centre picks the screen, then its top-left corner, then the main screen. At x
    // 1340 and width 200 the centre is 1440, the right screen's first column. The 9000-point
    // window has its centre at x 6000, on no screen, but its corner at 1500 is on the right one.
    // The off-screen case makes the right screen main and still expects -155, so the reference
    // height comes from the first screen: the main screen's 1080 would give 25.
    const Case cases[] = {
        { "left on the laptop", { kLaptop }, 0, frame(100, 100, 600, 400), WindowSnapPosition::left,
            frame(0, 25, 720, 805) },
        { "right on the laptop", { kLaptop }, 0, frame(100, 100, 600, 400), WindowSnapPosition::right,
            frame(720, 25, 720, 805) },
        { "maximize on the laptop", { kLaptop }, 0, frame(100, 100, 600, 400), WindowSnapPosition::maximize,
            frame(0, 25, 1440, 805) },
        // The second screen reaches 180 points above the laptop's top in Accessibility coordinates.
        { "centre on the right screen", { kLaptop, right }, 0, frame(1600, 100, 800, 600), WindowSnapPosition::left,
            frame(1440, -155, 960, 1055) },
        { "right half of the right screen", { kLaptop, right }, 0, frame(1600, 100, 800, 600),
            WindowSnapPosition::right, frame(2400, -155, 960, 1055) },
        { "centre on the screen above", { kLaptop, above }, 0, frame(100, -800, 600, 400), WindowSnapPosition::left,
            frame(0, -875, 720, 875) },
        // The right edge of a screen belongs to the next one.
        { "centre on the shared edge", { kLaptop, right }, 0, frame(1340, 100, 200, 200), WindowSnapPosition::maximize,
            frame(1440, -155, 1920, 1055) },
        { "only the top-left corner on a screen", { kLaptop, right }, 0, frame(1500, 100, 9000, 9000),
            WindowSnapPosition::maximize, frame(1440, -155, 1920, 1055) },
        { "off every screen: the main screen", { kLaptop, right }, 1, frame(-5000, -5000, 100, 100),
            WindowSnapPosition::left, frame(1440, -155, 960, 1055) },
        { "fractions passed on", { ScreenInfo { QRectF(0, 0, 1441, 900), QRectF(0, 70.5, 1441, 804.5) } }, 0,
            frame(10, 10, 100, 100), WindowSnapPosition::right, frame(720.5, 25, 720.5, 804.5) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SnapperWorld world;
        world.sys.screens.setScreens(c.screens);
        // Set after the screens, because the index refers to the list just put in place.
        world.sys.screens.setMainScreenIndex(c.mainIndex);
        const auto id = world.safariWindow(
            windowAt(c.window.origin.x(), c.window.origin.y(), c.window.size.width(), c.window.size.height()));
        world.snapper.snapFrontWindow(c.position);
        EXPECT_EQ(world.frameOf(kSafariPid, id), c.expected);
    }
}

// The reference height is the first screen's, else the main screen's, else zero. It takes the full
// frame and not the visible one: 900 rather than 805 here, and 600 below although the visible
// frame is empty.
TEST(WindowSnapper, ReferenceHeightAndScreenFallBackWhenScreensAreMissing)
{
    EXPECT_EQ(WindowSnapper::referenceHeight({ kLaptop }, std::nullopt), 900.0);
    EXPECT_EQ(WindowSnapper::referenceHeight({}, ScreenInfo { QRectF(0, 0, 800, 600), QRectF() }), 600.0);
    EXPECT_EQ(WindowSnapper::referenceHeight({}, std::nullopt), 0.0);
    // No main screen: the first of the list, even when the window lies elsewhere.
    EXPECT_EQ(WindowSnapper::screenForWindow({ kLaptop }, std::nullopt, frame(-900, -900, 10, 10), 900.0), kLaptop);
    // With neither a list nor a main screen there is nothing to snap to, and the result is empty.
    EXPECT_EQ(WindowSnapper::screenForWindow({}, std::nullopt, frame(0, 0, 10, 10), 0.0), std::nullopt);
}

TEST(WindowSnapper, MaximizedMeansWithinSixteenPointsOnEveryEdge)
{
    const Frame filled = frame(0, 25, 1440, 805);
    // Left is 10 points off, top 15, right 1435 against 1440, bottom 830 against 830: all below
    // sixteen.
    EXPECT_TRUE(WindowSnapper::isMaximized(frame(10, 40, 1425, 790), filled));
    // The limit itself is outside: a top of 41 against 25 is exactly sixteen points off. The next
    // two checks do the same for the left edge and the bottom edge.
    EXPECT_FALSE(WindowSnapper::isMaximized(frame(0, 41, 1440, 805), filled));
    EXPECT_FALSE(WindowSnapper::isMaximized(frame(-16, 25, 1440, 805), filled));
    EXPECT_FALSE(WindowSnapper::isMaximized(frame(0, 25, 1440, 821), filled));
    // Comparisons with NaN are false, so the check must ask whether a distance is below the limit;
    // asking whether it exceeds the limit would let NaN pass as maximized.
    EXPECT_FALSE(WindowSnapper::isMaximized(frame(std::nan(""), 25, 1440, 805), filled));
}

// A half snap saves the frame just when none is saved yet, so the second snap keeps 100,100.
// Maximize overwrites it with the frame the window has at that moment, here the right half.
TEST(WindowSnapper, HalfSnapsKeepTheFirstFrameAndMaximizeReplacesIt)
{
    SnapperWorld world;
    const auto id = world.safariWindow(windowAt(100, 100, 600, 400));
    world.snapper.snapFrontWindow(WindowSnapPosition::left);
    world.snapper.snapFrontWindow(WindowSnapPosition::right);
    EXPECT_EQ(world.snapper.savedFrame(kSafariPid), frame(100, 100, 600, 400));
    world.snapper.snapFrontWindow(WindowSnapPosition::maximize);
    EXPECT_EQ(world.snapper.savedFrame(kSafariPid), frame(720, 25, 720, 805));
    EXPECT_EQ(world.frameOf(kSafariPid, id), frame(0, 25, 1440, 805));
    world.snapper.snapFrontWindow(WindowSnapPosition::maximize);
    // Back to the right half, not to the frame from before the first snap.
    EXPECT_EQ(world.frameOf(kSafariPid, id), frame(720, 25, 720, 805));
    // Restoring uses up the saved frame, so the next maximize starts over.
    EXPECT_EQ(world.snapper.savedFrame(kSafariPid), std::nullopt);
    EXPECT_EQ(world.statuses,
        QStringList({ u"Window Snapped Left (50%)"_s, u"Window Snapped Right (50%)"_s, u"Window Maximized"_s,
            u"Window Restored"_s }));
}

TEST(WindowSnapper, MaximizeTogglesAndReappliesWithoutASavedFrame)
{
    SnapperWorld world;
    const auto id = world.safariWindow(windowAt(100, 100, 600, 400));
    // The first pass maximizes and saves, the second restores and clears, the third finds nothing
    // saved and maximizes again.
    for (int i = 0; i < 3; ++i)
        world.snapper.snapFrontWindow(WindowSnapPosition::maximize);
    EXPECT_EQ(world.frameOf(kSafariPid, id), frame(0, 25, 1440, 805));
    EXPECT_EQ(world.statuses, QStringList({ u"Window Maximized"_s, u"Window Restored"_s, u"Window Maximized"_s }));

    // Already filling the screen, nothing saved: filled again, nothing restored.
    SnapperWorld filled;
    // Up to 15 points off the filled frame, so it already counts as maximized.
    filled.safariWindow(windowAt(10, 40, 1425, 790));
    filled.snapper.snapFrontWindow(WindowSnapPosition::maximize);
    EXPECT_EQ(filled.statuses, QStringList({ u"Window Maximized"_s }));
    // A frame that counts as filled is not saved; otherwise the next maximize would restore to
    // nearly the same place.
    EXPECT_EQ(filled.snapper.savedFrame(kSafariPid), std::nullopt);
    // The position is written before and after the size, and both are written although the window
    // already counts as maximized.
    EXPECT_EQ(filled.effects(), QStringList({ u"position 0,25"_s, u"size 1440,805"_s, u"position 0,25"_s }));
}

// Leaving full screen takes the place of restoring: no position or size is written, and the saved
// frame stays for a later call.
TEST(WindowSnapper, MaximizeOnAFullScreenWindowLeavesFullScreenAndKeepsTheSavedFrame)
{
    SnapperWorld world;
    Window window = windowAt(100, 100, 600, 400);
    const auto id = world.safariWindow(window);
    world.snapper.snapFrontWindow(WindowSnapPosition::left);
    // Drops the records of the preparing snap, so the checks below see the maximize call alone.
    world.sys.trace.clear();
    world.statuses.clear();
    // Copies the window before clearWindows removes it. It goes back in with full screen on, and
    // the saved frame survives because it belongs to the process id, not to the window.
    auto state = *world.sys.accessibility.window(kSafariPid, id);
    ASSERT_TRUE(state.fullScreen.has_value());
    world.sys.accessibility.clearWindows();
    state.fullScreen = true;
    world.safariWindow(state);

    world.snapper.snapFrontWindow(WindowSnapPosition::maximize);
    EXPECT_EQ(world.effects(), QStringList({ u"fullScreen false"_s }));
    EXPECT_EQ(world.statuses, QStringList({ u"Window Restored"_s }));
    EXPECT_EQ(world.snapper.savedFrame(kSafariPid), frame(100, 100, 600, 400));
}

// Failed reads do not stop a snap. Zeros are saved in place of the frame, the writes still go
// through, and the one screen present is the target whatever the centre.
TEST(WindowSnapper, UnreadableFrameCountsAsZerosAndFocusedWindowFallsBackToTheFirst)
{
    SnapperWorld world;
    Window window = windowAt(300, 300, 500, 500);
    window.positionReadable = false;
    window.sizeReadable = false;
    const auto id = world.safariWindow(window);
    world.sys.accessibility.setFocusedWindow(kSafariPid, std::nullopt);
    world.snapper.snapFrontWindow(WindowSnapPosition::right);
    EXPECT_EQ(world.snapper.savedFrame(kSafariPid), frame(0, 0, 0, 0));
    EXPECT_EQ(world.frameOf(kSafariPid, id), frame(720, 25, 720, 805));
}

TEST(WindowSnapper, ProgramInFrontActivatesTheTargetAndSnapsSixtyMillisecondsLater)
{
    SnapperWorld world;
    const auto id = world.safariWindow(windowAt(100, 100, 600, 400));
    world.front(kProgram);
    world.snapper.snapFrontWindow(WindowSnapPosition::left);
    // Activation comes first and alone; the window is not touched until the delay has passed.
    EXPECT_EQ(world.effects(), QStringList({ u"activate com.apple.Safari"_s }));
    // One millisecond before the snap is due the frame must be unchanged, and at 60 milliseconds
    // it must have moved.
    world.at(0.059);
    EXPECT_EQ(world.frameOf(kSafariPid, id), frame(100, 100, 600, 400));
    world.at(0.060);
    EXPECT_EQ(world.frameOf(kSafariPid, id), frame(0, 25, 720, 805));
    EXPECT_EQ(world.statuses, QStringList({ u"Window Snapped Left (50%)"_s }));
}

TEST(WindowSnapper, ProgramAloneSnapsItsOwnWindowAtOnce)
{
    SnapperWorld world;
    // Leaves the program as the sole running application, so there is no other to activate and no
    // delay to wait for: the frame is checked without moving the clock.
    world.sys.workspace.setRunningApplications({ app(kProgram, kProgramPid) });
    world.front(kProgram);
    const auto own = world.sys.accessibility.addWindow(kProgramPid, windowAt(50, 50, 400, 300));
    world.snapper.snapFrontWindow(WindowSnapPosition::maximize);
    EXPECT_EQ(world.frameOf(kProgramPid, own), frame(0, 25, 1440, 805));
    EXPECT_EQ(world.effects().filter(u"activate"_s), QStringList());
}

// Both an application without windows and missing Accessibility trust lead to the script. Unlike
// the full-screen command, the snapper shows no status on this route.
TEST(WindowSnapper, NoReachableWindowRunsTheScriptWithoutStatus)
{
    for (const bool trusted : { true, false }) {
        SCOPED_TRACE(trusted ? "application without windows" : "not trusted");
        SnapperWorld world;
        if (!trusted) {
            // A window does exist here, so it is the missing trust alone that keeps it out of
            // reach.
            world.safariWindow(windowAt(100, 100, 600, 400));
            world.sys.accessibility.setTrusted(false);
        }
        world.snapper.snapFrontWindow(WindowSnapPosition::right);
        world.sys.scheduler.runDue();
        ASSERT_EQ(world.sys.scripts.runs().size(), 1);
        EXPECT_EQ(world.sys.scripts.runs().first().source, WindowSnapper::fallbackScript(WindowSnapPosition::right));
        EXPECT_TRUE(world.statuses.isEmpty());
    }
    // In a test run the script runner does nothing, so nothing happens at all.
    SnapperWorld testRun;
    testRun.setTestRun(true);
    testRun.snapper.snapFrontWindow(WindowSnapPosition::left);
    EXPECT_EQ(testRun.effects(), QStringList());
    EXPECT_TRUE(testRun.statuses.isEmpty());
}

// With no application in front not even the script runs, so this differs from an application that
// merely has no windows.
TEST(WindowSnapper, NoFrontmostApplicationDoesNothing)
{
    SnapperWorld world;
    world.sys.workspace.setFrontmostApplication(std::nullopt, false);
    world.snapper.snapFrontWindow(WindowSnapPosition::left);
    EXPECT_EQ(world.effects(), QStringList());
    EXPECT_TRUE(world.statuses.isEmpty());
}

// The left script is compared in full and the other two are derived from it by replacing one line,
// so an unintended difference anywhere else fails too. The height is shortened by the same 25 that
// the window is moved down, which keeps its bottom edge at screenH.
TEST(WindowSnapper, FallbackScriptsDifferOnlyInPositionAndSize)
{
    const QString left = WindowSnapper::fallbackScript(WindowSnapPosition::left);
    EXPECT_EQ(left,
        u"tell application \"Finder\" to set screenBounds to bounds of window of desktop\n"
        "tell application \"System Events\"\n"
        "    set frontApp to first application process whose frontmost is true\n"
        "    tell frontApp\n"
        "        if (count of windows) > 0 then\n"
        "            set frontWin to front window\n"
        "            set {x, y, screenW, screenH} to screenBounds\n"
        "            set position of frontWin to {x, 25}\n"
        "            set size of frontWin to {screenW / 2, screenH - 25}\n"
        "        end if\n"
        "    end tell\n"
        "end tell"_s);
    QStringList right = left.split(u'\n');
    // Index 7 is the position line. The size line stays as it is, since both halves are equally
    // large.
    right[7] = u"            set position of frontWin to {x + screenW / 2, 25}"_s;
    EXPECT_EQ(WindowSnapper::fallbackScript(WindowSnapPosition::right), right.join(u'\n'));
    QStringList maximize = left.split(u'\n');
    // Index 8 is the size line: maximize starts at the same corner as the left half but takes the
    // full width.
    maximize[8] = u"            set size of frontWin to {screenW, screenH - 25}"_s;
    EXPECT_EQ(WindowSnapper::fallbackScript(WindowSnapPosition::maximize), maximize.join(u'\n'));
}

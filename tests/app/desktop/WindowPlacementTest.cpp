/*
 * Tests the arithmetic that sizes a window and puts it back on screen, with plain rectangles and
 * no real window. Sizes and positions are those of the content, while the work area has to hold
 * the content plus its frame, so the frame's margins enter each limit. Tables list the cases, and
 * SCOPED_TRACE names the failing row.
 */
#include "Tobrin/app/desktop/WindowPlacement.h"

#include <gtest/gtest.h>

namespace tobrin::test {

namespace {

constexpr QSize kIdeal { 1260, 800 };
constexpr QSize kMinimum { 1180, 680 };
// An openbox title bar and a one-point border.
constexpr QMargins kFrame { 1, 23, 1, 1 };

} // namespace

TEST(WindowPlacement, OpensAtTheIdealSizeWhereItFitsElseTheLargestThatDoes)
{
    // The frame takes 2 points of width and 24 of height. On 1280x800 the width 1260 fits within
    // 1278, but the height is cut to 800 - 24 = 776. The minimum wins over a smaller screen, and
    // an empty work area leaves the ideal size alone.
    const struct {
        const char *screen;
        QRect workArea;
        QSize expected;
    } rows[] = {
        { "1920x1080", QRect(0, 0, 1920, 1080), kIdeal },
        { "1280x800", QRect(0, 0, 1280, 800), QSize(1260, 776) },
        { "1366x768 with a 32-point panel below", QRect(0, 0, 1366, 736), QSize(1260, 712) },
        { "1366x768 with a 26-point panel above", QRect(0, 26, 1366, 742), QSize(1260, 718) },
        { "a screen smaller than the minimum", QRect(0, 0, 1024, 600), kMinimum },
        { "no screen known", QRect(), kIdeal },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.screen);
        EXPECT_EQ(WindowPlacement::openingSize(kIdeal, kMinimum, row.workArea, kFrame), row.expected);
    }
    // The minimum fits the smallest common screen with a panel and the title bar.
    const QRect small(0, 0, 1366, 736);
    EXPECT_LE(kMinimum.height() + kFrame.top() + kFrame.bottom(), small.height());
}

TEST(WindowPlacement, PutsARememberedPositionBackInsideTheWorkArea)
{
    // The area ends at x 1366 and y 768. For a 1200x690 content the furthest left edge is 1366 - 1
    // - 1200 = 165 and the lowest top is 768 - 1 - 690 = 77. The highest top is 26 + 23 = 49,
    // which leaves room for the title bar.
    const QRect workArea(0, 26, 1366, 742);
    const struct {
        const char *where;
        QRect content;
        QRect expected;
    } rows[] = {
        { "already inside", QRect(40, 60, 1200, 680), QRect(40, 60, 1200, 680) },
        { "off the right and bottom", QRect(900, 600, 1200, 690), QRect(165, 77, 1200, 690) },
        { "above the panel", QRect(10, 0, 1200, 690), QRect(10, 26 + 23, 1200, 690) },
        { "left of the screen", QRect(-500, 60, 1200, 680), QRect(1, 60, 1200, 680) },
        { "taller than the area, shrunk to fit", QRect(0, 49, 1260, 800), QRect(1, 49, 1260, 718) },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.where);
        const QRect kept = WindowPlacement::keptInside(row.content, kMinimum, workArea, kFrame);
        EXPECT_EQ(kept, row.expected);
        EXPECT_TRUE(workArea.contains(kept.marginsAdded(kFrame)));
    }
    // A window larger than the area keeps its title bar on screen.
    const QRect tiny(0, 0, 1024, 600);
    // Neither dimension fits, so the right and bottom edges overflow and the top left corner is
    // held at the frame's margins.
    const QRect kept = WindowPlacement::keptInside(QRect(300, 300, 1180, 680), kMinimum, tiny, kFrame);
    EXPECT_EQ(kept.topLeft(), QPoint(1, 23));
}

} // namespace tobrin::test

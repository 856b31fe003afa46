/*
 * Pins the numbers that LogoGeometry::make() derives from a logo size, allowing 1e-9 where
 * rounding may enter. One test goes through the parts at size 26; the other covers the default
 * size and small ones, where minimums replace proportional values and some parts drop out.
 */
#include "Tobrin/main_window/LogoGeometry.h"

#include <gtest/gtest.h>

namespace tobrin {

namespace {

void expectPoint(const QPointF &actual, double x, double y)
{
    EXPECT_NEAR(actual.x(), x, 1e-9);
    EXPECT_NEAR(actual.y(), y, 1e-9);
}

} // namespace

TEST(LogoGeometry, HeaderSize)
{
    const LogoGeometry g = LogoGeometry::make(26.0);
    // The glow is optional, so the test stops here rather than read an absent value below.
    ASSERT_TRUE(g.glow);
    EXPECT_NEAR(g.glow->cornerRadius, 7.28, 1e-9);
    EXPECT_NEAR(g.glow->blurRadius, 5.72, 1e-9);
    EXPECT_NEAR(g.tileRadius, 6.76, 1e-9);
    EXPECT_DOUBLE_EQ(g.rimWidth, 1.0);
    EXPECT_NEAR(g.plate.left(), 2.08, 1e-9);
    EXPECT_NEAR(g.plateRadius, 5.2, 1e-9);
    EXPECT_NEAR(g.glyphRect.left(), 5.72, 1e-9);
    EXPECT_NEAR(g.glyphRect.right(), 20.28, 1e-9);
    EXPECT_NEAR(g.glyphLineWidth, 1.95, 1e-9);
    // The letter's points are fractions of glyphRect, which is 14.56 wide from 5.72: 5.72 + 0.14 ×
    // 14.56 = 7.7584.
    expectPoint(g.glyphM[0], 7.7584, 19.6976);
    expectPoint(g.glyphM[1], 7.7584, 6.3024);
    expectPoint(g.glyphM[2], 13.0, 14.456);
    expectPoint(g.glyphM[3], 18.2416, 6.3024);
    expectPoint(g.glyphM[4], 18.2416, 19.6976);
    expectPoint(g.glyphBar[0], 5.72, 11.2528);
    expectPoint(g.glyphBar[1], 20.28, 11.2528);
    EXPECT_NEAR(g.diamondRect.width(), 2.86, 1e-9);
    EXPECT_NEAR(g.diamondRect.height(), 3.64, 1e-9);
    expectPoint(g.diamondRect.center(), 13.0, 13.52);
    // The top corner lies half the diamond's height, 3.64 / 2 = 1.82, above its centre.
    expectPoint(g.diamond[0], 13.0, 13.52 - 1.82);
    ASSERT_TRUE(g.nodes);
    EXPECT_DOUBLE_EQ(g.nodes->radius, 1.5);
    EXPECT_DOUBLE_EQ(g.nodes->lineWidth, 0.8);
    expectPoint(g.nodes->centres[0], 5.72, 5.72);
    expectPoint(g.nodes->centres[3], 20.28, 20.28);
}

TEST(LogoGeometry, DefaultAndSmallSizesKeepTheirMinimums)
{
    const LogoGeometry d = LogoGeometry::make();
    EXPECT_DOUBLE_EQ(d.size, 28.0);
    EXPECT_DOUBLE_EQ(d.rimWidth, 1.0);
    EXPECT_NEAR(d.glyphLineWidth, 2.1, 1e-9);
    EXPECT_NEAR(d.diamondRect.width(), 3.08, 1e-9);
    EXPECT_NEAR(d.diamondRect.height(), 3.92, 1e-9);

    const LogoGeometry small = LogoGeometry::make(16.0, false);
    EXPECT_FALSE(small.glow);
    EXPECT_FALSE(small.nodes);
    // In proportion to the larger sizes the line would be 16 × 0.075 = 1.2, so the minimum of 1.6
    // applies. The diamond is likewise held at 2.5 by 3.5 instead of 1.76 by 2.24.
    EXPECT_DOUBLE_EQ(small.glyphLineWidth, 1.6);
    EXPECT_DOUBLE_EQ(small.diamondRect.width(), 2.5);
    EXPECT_DOUBLE_EQ(small.diamondRect.height(), 3.5);
    // Nodes begin at 24 points.
    EXPECT_TRUE(LogoGeometry::make(24.0).nodes);
    EXPECT_FALSE(LogoGeometry::make(23.9).nodes);
}

} // namespace tobrin

#include "Tobrin/view_kit/Srgb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tobrin;

namespace {

// Opacities derived from a stored level may leave 0..1 or be no number; what a colour holds never does.
TEST(Srgb, OpacityIsKeptWithinZeroAndOne)
{
    const struct {
        double requested;
        double held;
    } cases[] = {
        { 0.35, 0.35 },
        { 1.5, 1.0 },
        { -0.2, 0.0 },
        { std::numeric_limits<double>::quiet_NaN(), 0.0 },
        { std::numeric_limits<double>::infinity(), 1.0 },
    };
    constexpr Srgb teal { 0.0, 0.94, 0.71 };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.requested);
        const Srgb colour = teal.withOpacity(c.requested);
        EXPECT_EQ(colour.opacity, c.held);
        EXPECT_EQ(colour.red, teal.red);
        EXPECT_EQ(colour.green, teal.green);
        EXPECT_EQ(colour.blue, teal.blue);
    }
}

TEST(Srgb, FadingMultipliesTheOpacityAndClamps)
{
    constexpr Srgb orange = Srgb { 1.0, 0.624, 0.039 }.withOpacity(0.85);
    EXPECT_DOUBLE_EQ(orange.faded(0.35).opacity, 0.2975);
    EXPECT_EQ(orange.faded(2.0).opacity, 1.0);
    EXPECT_EQ(orange.faded(-1.0).opacity, 0.0);
    // A colour made with a stray opacity is still painted within range.
    EXPECT_EQ((Srgb { 1.0, 1.0, 1.0, 1.7 }).paintedOpacity(), 1.0);
    EXPECT_EQ((Srgb { 1.0, 1.0, 1.0, std::nan("") }).paintedOpacity(), 0.0);
}

} // namespace

/*
 * Checks the spring curve numerically, by its start and end values, its settling time and whether
 * it passes its target of 1. Each case is sampled up to twice its settling time, so a curve that
 * only crosses 1 at that moment and drifts off again fails.
 */
#include "Tobrin/view_kit/Spring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace tobrin;

namespace {

struct SpringCase {
    Spring spring;
    bool overshoots;
};

TEST(Spring, StartsAtRestSettlesAtOneAndBouncesOnlyWhenUnderdamped)
{
    const SpringCase cases[] = {
        { .spring = { .response = 0.28, .dampingFraction = 0.8 }, .overshoots = true },
        { .spring = { .response = 0.25, .dampingFraction = 0.5 }, .overshoots = true },
        { .spring = { .response = 0.3, .dampingFraction = 1.0 }, .overshoots = false },
        { .spring = { .response = 0.3, .dampingFraction = 1.6 }, .overshoots = false },
    };
    for (const SpringCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.spring.response << " / " << c.spring.dampingFraction);
        const double settled = c.spring.settlingDuration();
        EXPECT_GT(settled, 0.05);
        EXPECT_LT(settled, 3.0);
        EXPECT_EQ(c.spring.value(0.0), 0.0);
        EXPECT_EQ(c.spring.progress(0.0), 0.0);
        EXPECT_EQ(c.spring.progress(1.0), 1.0);
        double highest = 0.0;
        for (double t = 0.0; t <= settled * 2.0; t += 0.002) {
            highest = std::max(highest, c.spring.value(t));
            if (t >= settled) {
                EXPECT_NEAR(c.spring.value(t), 1.0, 0.0011) << "at " << t;
            }
        }
        // The margin keeps rounding from counting as a bounce. An ordinary spring with a damping
        // fraction of 0.8 peaks near 1.015, well above it.
        EXPECT_EQ(highest > 1.0 + 1e-4, c.overshoots) << "highest " << highest;
        EXPECT_EQ(c.spring.durationMs(), static_cast<int>(std::lround(settled * 1000.0)));
    }
}

TEST(Spring, ASlowerResponseTakesLonger)
{
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_LT((Spring { 0.25, 0.8 }.settlingDuration()), (Spring { 0.5, 0.8 }.settlingDuration()));
    // Less damping rings on for longer.
    EXPECT_LT((Spring { 0.3, 0.9 }.settlingDuration()), (Spring { 0.3, 0.3 }.settlingDuration()));
}

} // namespace

#include "Tobrin/view_kit/Spring.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tobrin {

namespace {

constexpr double kSettled = 0.001;
constexpr double kLongest = 10.0;

} // namespace

double Spring::value(double seconds) const
{
    if (seconds <= 0.0)
        return 0.0;
    const double omega = 2.0 * std::numbers::pi / std::max(response, 1e-6);
    const double zeta = std::max(dampingFraction, 0.0);
    const double t = seconds;
    if (zeta < 1.0) {
        const double damped = omega * std::sqrt(1.0 - zeta * zeta);
        return 1.0
            - std::exp(-zeta * omega * t) * (std::cos(damped * t) + zeta * omega / damped * std::sin(damped * t));
    }
    if (zeta == 1.0)
        return 1.0 - std::exp(-omega * t) * (1.0 + omega * t);
    // Overdamped: the sum of two decaying exponentials that starts at 0 with no speed.
    const double root = omega * std::sqrt(zeta * zeta - 1.0);
    const double slow = -zeta * omega + root;
    const double fast = -zeta * omega - root;
    return 1.0 - (fast * std::exp(slow * t) - slow * std::exp(fast * t)) / (fast - slow);
}

double Spring::settlingDuration() const
{
    // The last moment, on a millisecond grid, at which the spring is still further than the bound from rest.
    double lastAway = 0.0;
    for (double t = 0.0; t <= kLongest; t += 0.001) {
        if (std::abs(1.0 - value(t)) > kSettled)
            lastAway = t;
    }
    return std::min(lastAway + 0.001, kLongest);
}

double Spring::progress(double fraction) const
{
    if (fraction <= 0.0)
        return 0.0;
    if (fraction >= 1.0)
        return 1.0;
    return value(fraction * settlingDuration());
}

int Spring::durationMs() const { return std::max(1, static_cast<int>(std::lround(settlingDuration() * 1000.0))); }

} // namespace tobrin

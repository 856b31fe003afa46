#pragma once

namespace tobrin {

// A damped spring given as the views name it: the response (the period of the undamped spring, in seconds) and
// the damping fraction (1 stops without overshoot, less bounces). It moves a unit of mass from 0 to rest at 1.
struct Spring {
    double response = 0.3;
    double dampingFraction = 0.8;

    // Where the spring is after the time, starting at rest at 0; 1 once it has settled.
    double value(double seconds) const;
    // How long the spring moves before it stays within one thousandth of 1.
    double settlingDuration() const;
    // The eased progress for a fraction 0..1 of the settling duration; exactly 0 and 1 at the ends.
    double progress(double fraction) const;
    // The settling duration in whole milliseconds, at least 1, for an animation's duration.
    int durationMs() const;
};

} // namespace tobrin

#pragma once

#include <optional>

namespace tobrin {

// The brightness of the main display's backlight. Main thread only; cheap enough for every key press.
class DisplayBrightness {
public:
    virtual ~DisplayBrightness() = default;

    // The current level from 0.0 (darkest) to 1.0 (brightest); none when the level cannot be read here.
    virtual std::optional<double> level() const = 0;
};

} // namespace tobrin

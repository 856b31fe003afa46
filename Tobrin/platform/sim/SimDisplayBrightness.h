#pragma once

#include "Tobrin/platform/DisplayBrightness.h"

namespace tobrin::sim {

// The simulated backlight: unreadable until a test sets a level. Reading it records nothing.
class SimDisplayBrightness : public DisplayBrightness {
public:
    std::optional<double> level() const override { return m_level; }
    void setLevel(std::optional<double> level) { m_level = level; }

private:
    std::optional<double> m_level;
};

} // namespace tobrin::sim

#pragma once

#include "Tobrin/platform/HapticFeedback.h"

namespace tobrin::desktop {

// Desktop pointing devices here offer no haptic tap, so there is nothing to perform.
class NoHapticFeedback : public HapticFeedback {
public:
    void performAlignmentTap() override { }
};

} // namespace tobrin::desktop

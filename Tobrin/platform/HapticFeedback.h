#pragma once

namespace tobrin {

// A light tap felt through the pointing device.
class HapticFeedback {
public:
    virtual ~HapticFeedback() = default;

    // Performs the short alignment tap now; does nothing where the hardware has none.
    virtual void performAlignmentTap() = 0;
};

} // namespace tobrin

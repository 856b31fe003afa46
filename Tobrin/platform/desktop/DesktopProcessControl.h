#pragma once

#include "Tobrin/platform/ProcessControl.h"

namespace tobrin::desktop {

// Ends processes through a process file descriptor on Linux: the descriptor is opened when the process is chosen
// and every signal goes through it, so a process that has ended and whose identifier was reused is never hit.
// Elsewhere nothing can be opened.
class DesktopProcessControl : public ProcessControl {
public:
    std::int64_t ownProcessIdentifier() const override;
    std::unique_ptr<ControlledProcess> open(std::int64_t processIdentifier) override;
};

} // namespace tobrin::desktop

#pragma once

#include "Tobrin/platform/Accessibility.h"

namespace tobrin::desktop {

// Linux and Windows have no permission that a user grants a program to watch and post input: there the process
// counts as trusted and no prompt exists (whether input can be watched is the input backend's to say). Where the
// system does ask (macOS), this backend cannot check, so it says not trusted rather than pretend.
class DesktopAccessibility : public Accessibility {
public:
    bool isTrusted() const override;
    bool isTrustedPrompting() override { return isTrusted(); }
};

} // namespace tobrin::desktop

#pragma once

#include "Tobrin/platform/FnKeyPreference.h"

namespace tobrin::desktop {

// This system has no global function-key preference: it says so, writes fail and there is nobody to notify.
class DesktopFnKeyPreference : public FnKeyPreference {
public:
    bool exists() const override { return false; }
    bool write(bool) override { return false; }
    void postChanged() override { }
};

} // namespace tobrin::desktop

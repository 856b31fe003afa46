#pragma once

#include "Tobrin/platform/FnKeyPreference.h"

namespace tobrin::desktop {

// This system has no global function-key preference: writes fail, the first one saying so in the log output,
// and there is nobody to notify.
class DesktopFnKeyPreference : public FnKeyPreference {
public:
    bool write(bool dedicatedFunctionKeys) override;
    void postChanged() override { }

private:
    bool m_told = false;
};

} // namespace tobrin::desktop

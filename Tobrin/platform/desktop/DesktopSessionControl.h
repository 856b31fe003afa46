#pragma once

#include "Tobrin/platform/SessionControl.h"

namespace tobrin::desktop {

// There is no login window to send events to here: every event fails to send and the session is left alone.
// Shutting down and restarting still have their other roads (the tools and scripts).
class DesktopSessionControl : public SessionControl {
public:
    bool sendLoginWindowEvent(std::uint32_t) override { return false; }
};

} // namespace tobrin::desktop

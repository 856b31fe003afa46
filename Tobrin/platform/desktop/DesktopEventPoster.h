#pragma once

#include "Tobrin/platform/EventPoster.h"

namespace tobrin::desktop {

// Stand-in until an input backend can synthesise keys: no keyboard event can be made, so nothing is posted and
// every post reports failure.
class DesktopEventPoster : public EventPoster {
public:
    bool canCreateKeyboardEvents() const override { return false; }
    bool postKeyboardEvent(const SyntheticKeyEvent &) override { return false; }
    // Media, volume and brightness keys and mouse clicks cannot be synthesised either.
    bool postSystemDefinedEvent(const SystemDefinedKeyEvent &) override { return false; }
    bool canCreateMouseEvents() const override { return false; }
    bool postMouseEvent(const SyntheticMouseEvent &) override { return false; }
};

} // namespace tobrin::desktop

#pragma once

#include "Tobrin/platform/InputSources.h"

namespace tobrin::desktop {

// Input roads where this system offers none yet: every road is refused, so keys keep their normal behaviour.
class UnavailableInputSources : public InputSources {
public:
    bool create(InputRoad, Handler) override { return false; }
    void enable(InputRoad) override { }
    void disable(InputRoad) override { }
    void remove(InputRoad) override { }
    bool exists(InputRoad) const override { return false; }
    bool isEnabled(InputRoad) const override { return false; }
    void setKeyGrabs(QList<KeyGrab>) override { }
};

} // namespace tobrin::desktop

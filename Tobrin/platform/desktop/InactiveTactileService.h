#pragma once

#include "Tobrin/platform/TactileService.h"

namespace tobrin::desktop {

// Key feedback while the studio keyboard is not drawn: there is no key to light, so nothing happens.
class InactiveTactileService : public TactileService {
public:
    void triggerKeyPress(const QString &, bool) override { }
    void releaseKey(const QString &) override { }
};

} // namespace tobrin::desktop

#pragma once

#include "Tobrin/model/ConfiguredAction.h"

namespace tobrin {

// Performs configured actions: the key path hands each accepted press's configuration here.
class ActionExecuting {
public:
    virtual ~ActionExecuting() = default;

    // Performs the configuration and counts the action's use; returns once the action has been started.
    virtual void execute(const ConfiguredAction &config) = 0;
};

} // namespace tobrin

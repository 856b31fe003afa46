#pragma once

#include "Tobrin/model/ConfiguredAction.h"

namespace tobrin {

// Performs configured actions: the key path hands each accepted press's configuration here.
class ActionExecuting {
public:
    virtual ~ActionExecuting() = default;

    // Counts the action's use and performs the configuration; returns once the action has been started.
    virtual void execute(const ConfiguredAction &config) = 0;
};

} // namespace tobrin

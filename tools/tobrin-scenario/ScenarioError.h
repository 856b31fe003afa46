#pragma once

#include <QString>

namespace tobrin::scenario {

// A scenario that cannot be run as written: a step, call or field that is malformed.
struct ScenarioError {
    QString message;
};

} // namespace tobrin::scenario

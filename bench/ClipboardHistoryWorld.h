#pragma once

#include "Tobrin/engine/KeySynthesizer.h"
#include "Tobrin/engine/RuntimeLog.h"
#include "Tobrin/engine/TargetApplication.h"
#include "Tobrin/engine/TestEnvironment.h"
#include "Tobrin/panels/ClipboardHistoryManager.h"
#include "Tobrin/platform/sim/SimSystem.h"

namespace tobrin {

// The clipboard history on a simulated machine, with the key synthesis its paste-back goes through.
struct ClipboardHistoryWorld {
    sim::SimSystem sys;
    TestEnvironment testEnvironment { sys.processInfo };
    TargetApplication target { sys.workspace, sys.windows, sys.scheduler, sys.processInfo };
    KeySynthesizer keys { sys.eventPoster, sys.scheduler, testEnvironment, target };
    RuntimeLog log { sys.clock, sys.scheduler, sys.dataFolder };
    ClipboardHistoryManager history { { .pasteboard = sys.pasteboard,
        .settings = sys.settings,
        .scheduler = sys.scheduler,
        .clock = sys.clock,
        .log = log,
        .workspace = sys.workspace,
        .keys = keys,
        .testEnvironment = testEnvironment } };
};

} // namespace tobrin

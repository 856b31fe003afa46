#pragma once

#include "Tobrin/engine/KeySynthesizer.h"
#include "Tobrin/engine/RuntimeLog.h"
#include "Tobrin/engine/TargetApplication.h"
#include "Tobrin/engine/TestEnvironment.h"
#include "Tobrin/panels/ClipboardHistoryManager.h"
#include "Tobrin/platform/sim/SimSystem.h"

namespace tobrin {

// The clipboard history on a simulated machine, with the key synthesis its paste-back goes through; its work is
// scheduled on the simulated machine unless a benchmark gives a scheduler of its own.
struct ClipboardHistoryWorld {
    explicit ClipboardHistoryWorld(Scheduler *scheduler = nullptr)
        : history({ .pasteboard = sys.pasteboard,
            .storage = { .folder = sys.dataFolder, .settings = sys.settings, .notice = {} },
            .scheduler = scheduler ? *scheduler : sys.scheduler,
            .clock = sys.clock,
            .log = log,
            .workspace = sys.workspace,
            .keys = keys,
            .testEnvironment = testEnvironment })
    {
    }

    sim::SimSystem sys;
    TestEnvironment testEnvironment { sys.processInfo };
    TargetApplication target { sys.workspace, sys.windows, sys.scheduler, sys.processInfo };
    KeySynthesizer keys { sys.eventPoster, sys.scheduler, testEnvironment, target };
    RuntimeLog log { sys.clock, sys.scheduler, sys.dataFolder };
    ClipboardHistoryManager history;
};

} // namespace tobrin

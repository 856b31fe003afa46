#pragma once

#include "Tobrin/platform/ScriptRunner.h"

#include <atomic>

namespace tobrin::desktop {

// There is no in-process automation-script service here: every script fails without running, and the first
// one says so in the program's log output.
class DesktopScriptRunner : public ScriptRunner {
public:
    bool run(const QString &source) override;
    // Never compiles.
    ScriptOutcome evaluate(const QString &source) override;

private:
    std::atomic<bool> m_told { false };
};

} // namespace tobrin::desktop

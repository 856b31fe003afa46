#pragma once

#include "Tobrin/platform/ProcessRunner.h"

namespace tobrin::desktop {

// Child processes through QProcess, started straight from the executable path: no shell and no search of
// the executable path list, whatever the arguments contain.
class QProcessRunner : public ProcessRunner {
public:
    bool startDetached(const QString &executablePath, const QStringList &arguments) override;
    ProcessResult run(const QString &executablePath, const QStringList &arguments, int timeoutMs) override;
};

} // namespace tobrin::desktop

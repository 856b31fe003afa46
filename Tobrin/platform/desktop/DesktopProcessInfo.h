#pragma once

#include "Tobrin/platform/ProcessInfo.h"

namespace tobrin::desktop {

// The running program's facts from the application object, which must exist. Programs here come without
// bundles: the bundle path is the executable's and the identifier is the program's fixed one.
class DesktopProcessInfo : public ProcessInfo {
public:
    QString processName() const override;
    QStringList arguments() const override;
    QString bundlePath() const override;
    std::optional<QString> bundleIdentifier() const override;
    std::optional<QString> bundleName() const override;
};

} // namespace tobrin::desktop

#pragma once

#include "Tobrin/platform/DisplayBrightness.h"

#include <QString>

namespace tobrin::desktop {

// The backlight level from the kernel's backlight class: the first device (by name) whose brightness and
// maximum can be read. Machines without a backlight device, or where it cannot be read, report no level.
class SysfsDisplayBrightness : public DisplayBrightness {
public:
    explicit SysfsDisplayBrightness(QString root = QStringLiteral("/sys/class/backlight"));

    std::optional<double> level() const override;

private:
    QString m_root;
};

} // namespace tobrin::desktop

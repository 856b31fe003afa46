#pragma once

#include "Tobrin/platform/DisplayBrightness.h"

#include <QString>

namespace tobrin::desktop {

// The backlight level from the kernel's backlight class: the first device (by name) whose brightness and
// maximum can be read. Machines without a backlight device, or where it cannot be read, report no level.
class SysfsDisplayBrightness : public DisplayBrightness {
public:
    // The device whose level is reported: its name in the backlight class and its raw values.
    struct Device {
        QString name;
        qint64 brightness = 0;
        qint64 maximum = 0;
    };

    explicit SysfsDisplayBrightness(QString root = QStringLiteral("/sys/class/backlight"));

    std::optional<double> level() const override;
    // The first device (by name) whose brightness and maximum can be read; none without one.
    std::optional<Device> device() const;

private:
    QString m_root;
};

} // namespace tobrin::desktop

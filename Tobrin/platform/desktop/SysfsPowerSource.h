#pragma once

#include "Tobrin/platform/PowerSource.h"

#include <QString>

namespace tobrin::desktop {

// The machine's batteries from the kernel's power-supply class. Batteries of attached devices (mice,
// keyboards) carry the scope "Device" and are left out, as are mains adapters.
class SysfsPowerSource : public PowerSource {
public:
    explicit SysfsPowerSource(QString root = QStringLiteral("/sys/class/power_supply"));

    std::optional<QList<Description>> snapshot() const override;

private:
    QString m_root;
};

} // namespace tobrin::desktop

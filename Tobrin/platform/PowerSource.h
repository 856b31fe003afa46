#pragma once

#include <QList>
#include <QVariantMap>

#include <optional>

namespace tobrin {

// The machine's power sources, as one snapshot of what the system reports about them.
class PowerSource {
public:
    // One source's description: "Current Capacity" (an integer, as reported) and "Is Charging" (a Boolean) when
    // known; none when the source cannot describe itself.
    using Description = std::optional<QVariantMap>;

    virtual ~PowerSource() = default;

    // The sources in the system's order; none when no snapshot could be taken. An empty list means no battery.
    virtual std::optional<QList<Description>> snapshot() const = 0;
};

} // namespace tobrin

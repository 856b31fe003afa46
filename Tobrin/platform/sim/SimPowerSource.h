#pragma once

#include "Tobrin/platform/PowerSource.h"

namespace tobrin::sim {

// Power sources set by the test or scenario; none at all until set.
class SimPowerSource : public PowerSource {
public:
    std::optional<QList<Description>> snapshot() const override { return m_sources; }

    void setSources(std::optional<QList<Description>> sources) { m_sources = std::move(sources); }

private:
    std::optional<QList<Description>> m_sources = QList<Description> {};
};

} // namespace tobrin::sim

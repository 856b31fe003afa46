#pragma once

#include "Tobrin/platform/Accessibility.h"
#include "Tobrin/platform/InputSources.h"
#include "Tobrin/platform/sim/SimTrace.h"

#include <array>
#include <utility>

namespace tobrin::sim {

// The five roads in memory. Tests make them through the program, then inject events on any road and read the
// verdict back; roads that decide record each verdict in the trace (kind "decision"). Each change of which
// roads exist and deliver is recorded too (kind "roads": every road's name with "enabled", "disabled" or
// "absent").
class SimInputSources : public InputSources {
public:
    // Without the process's Accessibility trust the system makes no tap.
    SimInputSources(SimTrace &trace, const Accessibility &accessibility);

    bool create(InputRoad road, Handler handler) override;
    void enable(InputRoad road) override;
    void disable(InputRoad road) override;
    void remove(InputRoad road) override;
    bool exists(InputRoad road) const override;
    bool isEnabled(InputRoad road) const override;
    void setKeyGrabs(QList<KeyGrab> grabs) override { m_keyGrabs = std::move(grabs); }

    // The keys the program last asked the session tap to take.
    const QList<KeyGrab> &keyGrabs() const { return m_keyGrabs; }

    // Delivers one event on the road as the system would. None when the road is absent or turned off (the event
    // goes by unseen); else the handler's verdict, which is always pass on a road that only observes. A tap-off
    // notice turns the tap off first and is then delivered to it, as the system does.
    std::optional<InputVerdict> inject(InputRoad road, const InputEvent &event);

    // Makes the system refuse to make the road (for the HID monitor: make it, but fail to open the devices).
    void setRefused(InputRoad road, bool refused) { m_roads[index(road)].refused = refused; }

private:
    struct Road {
        Handler handler;
        bool exists = false;
        bool enabled = false;
        bool refused = false;
    };
    static std::size_t index(InputRoad road) { return static_cast<std::size_t>(road); }
    QJsonObject roadStates() const;
    void recordRoadsIfChanged();

    SimTrace &m_trace;
    const Accessibility &m_accessibility;
    std::array<Road, kInputRoadCount> m_roads;
    QJsonObject m_recordedRoads;
    QList<KeyGrab> m_keyGrabs;
};

} // namespace tobrin::sim

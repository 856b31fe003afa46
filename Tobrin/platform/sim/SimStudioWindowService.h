#pragma once

#include "Tobrin/platform/StudioWindowService.h"
#include "Tobrin/platform/sim/SimTrace.h"

#include <map>

namespace tobrin::sim {

// The studio window: records each open request (kind "studio", action "open") and shows the window as the real
// one does; tests set its visibility and the summon switch.
class SimStudioWindowService : public StudioWindowService {
public:
    explicit SimStudioWindowService(SimTrace &trace)
        : m_trace(trace)
    {
    }

    void openStudioWindow() override;
    bool isStudioWindowVisible() const override { return m_visible; }
    bool isGlobalSummonShortcutEnabled() const override { return m_summonEnabled; }

    ObserverId addChangeObserver(std::function<void()> observer) override;
    void removeChangeObserver(ObserverId id) override { m_changeObservers.erase(id); }

    void setStudioWindowVisible(bool visible);
    void setGlobalSummonShortcutEnabled(bool enabled);

private:
    SimTrace &m_trace;
    bool m_visible = false;
    bool m_summonEnabled = true;
    std::map<ObserverId, std::function<void()>> m_changeObservers;
    ObserverId m_nextObserver = 1;

    void changed();
};

} // namespace tobrin::sim

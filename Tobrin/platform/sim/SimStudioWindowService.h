#pragma once

#include "Tobrin/platform/StudioWindowService.h"
#include "Tobrin/platform/sim/SimTrace.h"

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

    void setChangeObserver(std::function<void()> observer) override { m_changed = std::move(observer); }

    void setStudioWindowVisible(bool visible)
    {
        m_visible = visible;
        changed();
    }
    void setGlobalSummonShortcutEnabled(bool enabled)
    {
        m_summonEnabled = enabled;
        changed();
    }

private:
    SimTrace &m_trace;
    bool m_visible = false;
    bool m_summonEnabled = true;
    std::function<void()> m_changed;

    void changed()
    {
        if (m_changed)
            m_changed();
    }
};

} // namespace tobrin::sim

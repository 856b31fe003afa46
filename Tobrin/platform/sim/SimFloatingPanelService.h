#pragma once

#include "Tobrin/platform/FloatingPanelService.h"
#include "Tobrin/platform/Scheduler.h"
#include "Tobrin/platform/sim/SimTrace.h"

#include <QString>

namespace tobrin::sim {

// A floating panel that records each show and hide (kind "panel", with the panel's name and "show" or "hide")
// and keeps isVisible as the real panel does: set at once by show(), cleared when hide()'s fade-out ends.
class SimFloatingPanelService : public FloatingPanelService {
public:
    SimFloatingPanelService(SimTrace &trace, Scheduler &scheduler, QString name, double fadeOutSeconds);

    bool isVisible() const override { return m_visible; }
    void show() override;
    void hide() override;

    const QString &name() const { return m_name; }

private:
    SimTrace &m_trace;
    Scheduler &m_scheduler;
    QString m_name;
    double m_fadeOut;
    bool m_built = false;
    bool m_visible = false;
};

} // namespace tobrin::sim

#include "Tobrin/platform/sim/SimFloatingPanelService.h"

using namespace Qt::Literals::StringLiterals;

namespace tobrin::sim {

SimFloatingPanelService::SimFloatingPanelService(
    SimTrace &trace, Scheduler &scheduler, QString name, double fadeOutSeconds)
    : m_trace(trace)
    , m_scheduler(scheduler)
    , m_name(std::move(name))
    , m_fadeOut(fadeOutSeconds)
{
}

void SimFloatingPanelService::show()
{
    m_trace.record(u"panel"_s, { { u"panel"_s, m_name }, { u"action"_s, u"show"_s } });
    m_built = true;
    m_visible = true;
}

void SimFloatingPanelService::hide()
{
    m_trace.record(u"panel"_s, { { u"panel"_s, m_name }, { u"action"_s, u"hide"_s } });
    if (!m_built || !m_visible)
        return;
    // Like the real fade: its completion orders the panel out even when show() ran again meanwhile.
    m_scheduler.after(m_fadeOut, [this] { m_visible = false; });
}

} // namespace tobrin::sim

#include "Tobrin/platform/sim/SimStudioWindowService.h"

using namespace Qt::Literals::StringLiterals;

namespace tobrin::sim {

void SimStudioWindowService::openStudioWindow()
{
    m_trace.record(u"studio"_s, { { u"action"_s, u"open"_s } });
    m_visible = true;
}

StudioWindowService::ObserverId SimStudioWindowService::addSummonShortcutObserver(std::function<void()> observer)
{
    const ObserverId id = m_nextObserver++;
    m_summonObservers.emplace(id, std::move(observer));
    return id;
}

void SimStudioWindowService::setGlobalSummonShortcutEnabled(bool enabled)
{
    m_summonEnabled = enabled;
    // A copy: an observer may remove itself.
    const auto observers = m_summonObservers;
    for (const auto &[id, observer] : observers)
        observer();
}

} // namespace tobrin::sim

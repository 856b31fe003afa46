/*
 * Keeps the studio window's visibility and the summon switch, and tells observers after either is
 * set. Opening goes through the same setter a test uses, after the request is traced.
 */
#include "Tobrin/platform/sim/SimStudioWindowService.h"

using namespace Qt::Literals::StringLiterals;

namespace tobrin::sim {

void SimStudioWindowService::openStudioWindow()
{
    m_trace.record(u"studio"_s, { { u"action"_s, u"open"_s } });
    setStudioWindowVisible(true);
}

StudioWindowService::ObserverId SimStudioWindowService::addChangeObserver(std::function<void()> observer)
{
    const ObserverId id = m_nextObserver++;
    m_changeObservers.emplace(id, std::move(observer));
    return id;
}

void SimStudioWindowService::setStudioWindowVisible(bool visible)
{
    m_visible = visible;
    // Observers are called even when the value is unchanged; they get no arguments and read the
    // new state through the getters.
    changed();
}

void SimStudioWindowService::setGlobalSummonShortcutEnabled(bool enabled)
{
    m_summonEnabled = enabled;
    changed();
}

void SimStudioWindowService::changed()
{
    // A copy: an observer may remove itself.
    const auto observers = m_changeObservers;
    for (const auto &[id, observer] : observers)
        observer();
}

} // namespace tobrin::sim

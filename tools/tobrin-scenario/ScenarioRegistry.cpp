/*
 * Looks up scenario operations by exact name in one shared registry, answering null for a name
 * nobody registered.
 */
#include "ScenarioRegistry.h"

namespace tobrin::scenario {

ScenarioRegistry &ScenarioRegistry::instance()
{
    // Built on first use, so Registrations in different source files can run in any order.
    static ScenarioRegistry registry;
    return registry;
}

const ScenarioRegistry::Call *ScenarioRegistry::call(const QString &name) const
{
    auto it = m_calls.constFind(name);
    return it == m_calls.cend() ? nullptr : &it.value();
}

const ScenarioRegistry::WorldField *ScenarioRegistry::worldField(const QString &name) const
{
    auto it = m_world.constFind(name);
    return it == m_world.cend() ? nullptr : &it.value();
}

} // namespace tobrin::scenario

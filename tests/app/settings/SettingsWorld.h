#pragma once

#include "app/AppWorld.h"

using namespace Qt::Literals::StringLiterals;

namespace tobrin::test {

// How often the standard function-key mode was written through the preferences service: once per restore.
inline int restoreCount(const sim::SimTrace &trace)
{
    int writes = 0;
    for (const sim::TraceEntry &e : trace.ofKind(u"fnMode"_s))
        writes += e.fields.value(u"op"_s) == u"write"_s && e.fields.value(u"via"_s) == u"preferences"_s;
    return writes;
}

// Customizes the keys in the profile open in the editor.
inline void customize(KeyProfile &store, std::initializer_list<FKey> keys)
{
    for (FKey key : keys)
        store.setAction(KeyAction::calculator, key);
}

} // namespace tobrin::test

/*
 * Traces studio key presses and releases, then passes them to an optional second service.
 */
#include "Tobrin/platform/sim/SimTactileService.h"

using namespace Qt::Literals::StringLiterals;

namespace tobrin::sim {

void SimTactileService::triggerKeyPress(const QString &keyId, bool playSound)
{
    m_trace.record(u"tactile"_s, { { u"keyId"_s, keyId }, { u"action"_s, u"press"_s }, { u"playSound"_s, playSound } });
    // The trace entry comes first, so it precedes anything the forwarded service records. The
    // pointer is not owned and must stay valid until it is replaced or cleared.
    if (m_forward)
        m_forward->triggerKeyPress(keyId, playSound);
}

void SimTactileService::releaseKey(const QString &keyId)
{
    m_trace.record(u"tactile"_s, { { u"keyId"_s, keyId }, { u"action"_s, u"release"_s } });
    if (m_forward)
        m_forward->releaseKey(keyId);
}

} // namespace tobrin::sim

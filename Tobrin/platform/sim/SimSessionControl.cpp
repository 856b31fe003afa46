/*
 * Logs login-window events and reports success or failure as the test chose.
 */
#include "Tobrin/platform/sim/SimSessionControl.h"

#include "Tobrin/platform/sim/SimTrace.h"

using namespace Qt::Literals::StringLiterals;

namespace tobrin::sim {

bool SimSessionControl::sendLoginWindowEvent(std::uint32_t eventId)
{
    // Unpacks the code from the highest byte down: 0x61626364 becomes "abcd".
    QString code;
    for (int shift = 24; shift >= 0; shift -= 8)
        code.append(QChar(static_cast<char16_t>((eventId >> shift) & 0xFF)));
    m_sent.append(eventId);
    m_trace.record(u"session"_s, { { u"event"_s, code }, { u"ok"_s, !m_fail } });
    return !m_fail;
}

} // namespace tobrin::sim

/*
 * Sends register and unregister through one shared path, request(), which either applies the new
 * status or returns the failure set by the test. A failure is not used up: requests keep failing
 * until setFailure() clears it.
 */
#include "Tobrin/platform/sim/SimLoginItems.h"

using namespace Qt::Literals::StringLiterals;

namespace tobrin::sim {

SimLoginItems::SimLoginItems(SimTrace &trace)
    : m_trace(trace)
{
}

std::optional<QString> SimLoginItems::registerMainApp() { return request(u"register"_s, Status::enabled); }

std::optional<QString> SimLoginItems::unregisterMainApp() { return request(u"unregister"_s, Status::notRegistered); }

std::optional<QString> SimLoginItems::request(const QString &operation, Status onSuccess)
{
    QJsonObject fields { { u"operation"_s, operation }, { u"ok"_s, !m_failure.has_value() } };
    if (m_failure)
        fields.insert(u"error"_s, *m_failure);
    else
        m_status = onSuccess;
    m_trace.record(u"loginItem"_s, fields);
    return m_failure;
}

} // namespace tobrin::sim

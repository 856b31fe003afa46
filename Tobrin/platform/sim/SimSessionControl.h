#pragma once

#include "Tobrin/platform/SessionControl.h"

#include <QList>

namespace tobrin::sim {

class SimTrace;

// Records each login-window event as trace kind "session" (event: its four characters); the session goes on.
class SimSessionControl : public SessionControl {
public:
    explicit SimSessionControl(SimTrace &trace)
        : m_trace(trace)
    {
    }

    bool sendLoginWindowEvent(std::uint32_t eventId) override;

    // While set, every event fails to send (it is still recorded, with ok false).
    void setEventsFail(bool fail) { m_fail = fail; }
    const QList<std::uint32_t> &sentEvents() const { return m_sent; }

private:
    SimTrace &m_trace;
    QList<std::uint32_t> m_sent;
    bool m_fail = false;
};

} // namespace tobrin::sim

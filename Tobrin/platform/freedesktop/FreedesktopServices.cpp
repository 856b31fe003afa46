/*
 * Puts the desktop-service wrappers around the given runners and poster, and decides how long
 * their failure texts may reach the receiver. The backends and the capturer report through
 * functions made by through(), which share one gate that the destructor empties.
 */
#include "Tobrin/platform/freedesktop/FreedesktopServices.h"

#include <QMutex>

namespace tobrin::freedesktop {

// The receiver of failure texts, shared with the work items, until the services go.
struct FreedesktopServices::ReportGate {
    explicit ReportGate(FailureReport receiver)
        : report(std::move(receiver))
    {
    }

    // Held during the report itself, so the destructor waits for one in progress; the receiver
    // must therefore not report again or destroy the services from inside the call.
    QMutex mutex;
    FailureReport report;
};

FailureReport FreedesktopServices::through(const std::shared_ptr<ReportGate> &gate)
{
    // Holds the gate by shared pointer, so a late work item still finds a valid, emptied gate.
    return [gate](const QString &text) {
        const QMutexLocker lock(&gate->mutex);
        if (gate->report)
            gate->report(text);
    };
}

FreedesktopServices::FreedesktopServices(ScriptRunner &scripts, ProcessRunner &processes, EventPoster &poster,
    const desktop::SysfsDisplayBrightness &backlight, FailureReport report)
    : m_gate(std::make_shared<ReportGate>(std::move(report)))
    , m_backends(std::make_shared<SessionBackends>(
          SessionBackends { LogindSession(), PulseSound(), MprisPlayers(), x11::X11DisplayPower(), through(m_gate) }))
    , m_capturer(through(m_gate))
    , m_scripts(scripts, m_backends)
    , m_processes(processes, m_backends, &m_capturer)
    , m_poster(poster, m_backends, backlight)
{
}

FreedesktopServices::~FreedesktopServices()
{
    const QMutexLocker lock(&m_gate->mutex);
    m_gate->report = nullptr;
}

} // namespace tobrin::freedesktop

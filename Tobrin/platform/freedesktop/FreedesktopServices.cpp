#include "Tobrin/platform/freedesktop/FreedesktopServices.h"

namespace tobrin::freedesktop {

FreedesktopServices::FreedesktopServices(ScriptRunner &scripts, ProcessRunner &processes, EventPoster &poster,
    const desktop::SysfsDisplayBrightness &backlight, FailureReport report)
    : m_backends(std::make_shared<SessionBackends>(
        SessionBackends { LogindSession(), PulseSound(), MprisPlayers(), x11::X11DisplayPower(), report }))
    , m_capturer(report)
    , m_scripts(scripts, m_backends)
    , m_processes(processes, m_backends, &m_capturer)
    , m_poster(poster, m_backends, backlight)
{
}

} // namespace tobrin::freedesktop

#pragma once

#include "Tobrin/platform/freedesktop/ScreenCapturer.h"
#include "Tobrin/platform/freedesktop/SessionBackends.h"
#include "Tobrin/platform/freedesktop/SystemKeyPoster.h"
#include "Tobrin/platform/freedesktop/SystemScriptRunner.h"
#include "Tobrin/platform/freedesktop/SystemToolRunner.h"

#include <memory>

namespace tobrin::freedesktop {

// The script runner, process runner and event poster of a freedesktop.org desktop: each carries out the
// program's power, screenshot, sound, player and brightness requests with the desktop's own services and hands
// everything else to the runner or poster it wraps. Main thread only.
class FreedesktopServices {
public:
    FreedesktopServices(ScriptRunner &scripts, ProcessRunner &processes, EventPoster &poster,
        const desktop::SysfsDisplayBrightness &backlight, FailureReport report);
    // A request still waiting (an authorisation prompt may take minutes) reports nothing once this is gone.
    ~FreedesktopServices();
    FreedesktopServices(const FreedesktopServices &) = delete;
    FreedesktopServices &operator=(const FreedesktopServices &) = delete;

    ScriptRunner &scripts() { return m_scripts; }
    ProcessRunner &processes() { return m_processes; }
    EventPoster &eventPoster() { return m_poster; }

private:
    struct ReportGate;
    static FailureReport through(const std::shared_ptr<ReportGate> &gate);

    std::shared_ptr<ReportGate> m_gate;
    std::shared_ptr<SessionBackends> m_backends;
    ScreenCapturer m_capturer;
    SystemScriptRunner m_scripts;
    SystemToolRunner m_processes;
    SystemKeyPoster m_poster;
};

} // namespace tobrin::freedesktop

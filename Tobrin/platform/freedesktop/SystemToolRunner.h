#pragma once

#include "Tobrin/platform/ProcessRunner.h"
#include "Tobrin/platform/freedesktop/SessionBackends.h"

#include <memory>

namespace tobrin::freedesktop {

class ScreenCapturer;

// Starts the system tools the program names by carrying out what each asks for with this desktop's services:
// sleep, shut down and restart through the login manager, display sleep through the X server, screenshots
// through the screen capturer. Any other executable is started as it is.
class SystemToolRunner : public ProcessRunner {
public:
    enum class Route { none, suspend, displaySleep, powerOff, reboot, screenCapture };

    SystemToolRunner(ProcessRunner &inner, std::shared_ptr<SessionBackends> backends, ScreenCapturer *capturer);

    // The request is handed to its service and true returned; a refusal or failure is reported later.
    bool startDetached(const QString &executablePath, const QStringList &arguments) override;
    ProcessResult run(const QString &executablePath, const QStringList &arguments, int timeoutMs) override;

    // Which service a tool and its arguments stand for.
    static Route routeFor(const QString &executablePath, const QStringList &arguments);

private:
    ProcessRunner &m_inner;
    std::shared_ptr<SessionBackends> m_backends;
    ScreenCapturer *m_capturer;
};

} // namespace tobrin::freedesktop

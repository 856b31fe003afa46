/*
 * Maps a tool's path and arguments to a route and starts the matching desktop action in place of
 * the executable. Power and display requests go to worker threads through
 * SessionBackends::inBackground, and screenshots to the capturer through its event queue, so
 * startDetached does not wait for them. Only startDetached diverts: run hands its call to the
 * inner runner whatever the tool, because its caller expects a process result.
 */
#include "Tobrin/platform/freedesktop/SystemToolRunner.h"

#include "Tobrin/platform/freedesktop/ScreenCapturer.h"

#include <QThread>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::freedesktop {

namespace {

// A tool can have several rows, told apart by their arguments. A slot left as a null view is
// unused, and unused slots must come last, since matches compares from the front.
struct ToolRoute {
    QStringView path;
    // The arguments that must follow, exactly.
    std::array<QStringView, 2> arguments;
    SystemToolRunner::Route route;
};

constexpr std::array kToolRoutes {
    ToolRoute { u"/usr/bin/pmset", { u"sleepnow", {} }, SystemToolRunner::Route::suspend },
    ToolRoute { u"/usr/bin/pmset", { u"displaysleepnow", {} }, SystemToolRunner::Route::displaySleep },
    ToolRoute { u"/usr/bin/osascript", { u"-e", u"tell application \"System Events\" to shut down" },
        SystemToolRunner::Route::powerOff },
    ToolRoute { u"/usr/bin/osascript", { u"-e", u"tell application \"System Events\" to restart" },
        SystemToolRunner::Route::reboot },
};

constexpr QStringView kScreenCaptureTool = u"/usr/sbin/screencapture";

// The used slots give the number of arguments required, so extra ones do not match. For the
// "sleepnow" row that number is 1: the single argument "sleepnow" matches, but "sleepnow" followed
// by anything else does not.
bool matches(const ToolRoute &route, const QString &path, const QStringList &arguments)
{
    if (path != route.path)
        return false;
    qsizetype count = 0;
    for (const QStringView argument : route.arguments)
        if (!argument.isNull())
            ++count;
    if (arguments.size() != count)
        return false;
    for (qsizetype i = 0; i < count; ++i)
        if (arguments.at(i) != route.arguments.at(static_cast<std::size_t>(i)))
            return false;
    return true;
}

} // namespace

SystemToolRunner::SystemToolRunner(
    ProcessRunner &inner, std::shared_ptr<SessionBackends> backends, ScreenCapturer *capturer)
    : m_inner(inner)
    , m_backends(std::move(backends))
    , m_capturer(capturer)
{
}

// The capture tool is recognised by path alone, as its arguments vary; ones that make no sense are
// refused in startDetached and never reach the inner runner. The other tools need a full match, so
// "/usr/bin/pmset" with unlisted arguments is started as a process.
SystemToolRunner::Route SystemToolRunner::routeFor(const QString &executablePath, const QStringList &arguments)
{
    if (executablePath == kScreenCaptureTool)
        return Route::screenCapture;
    for (const ToolRoute &route : kToolRoutes)
        if (matches(route, executablePath, arguments))
            return route.route;
    return Route::none;
}

bool SystemToolRunner::startDetached(const QString &executablePath, const QStringList &arguments)
{
    switch (routeFor(executablePath, arguments)) {
    case Route::none:
        return m_inner.startDetached(executablePath, arguments);
    case Route::suspend:
        SessionBackends::inBackground(m_backends, u"Sleep"_s, [](SessionBackends &b) { return b.logind.suspend(); });
        return true;
    case Route::displaySleep:
        SessionBackends::inBackground(m_backends, u"Display sleep"_s, [](SessionBackends &b) {
            // The wait holds up one pool thread, not the caller.
            QThread::msleep(static_cast<unsigned long>(b.displaySleepDelayMs));
            return b.displayPower.sleepDisplays();
        });
        return true;
    case Route::powerOff:
        SessionBackends::inBackground(
            m_backends, u"Shut down"_s, [](SessionBackends &b) { return b.logind.powerOff(); });
        return true;
    case Route::reboot:
        SessionBackends::inBackground(m_backends, u"Restart"_s, [](SessionBackends &b) { return b.logind.reboot(); });
        return true;
    case Route::screenCapture: {
        // Parsed before anything is queued, so that bad arguments can still be answered with
        // false.
        const std::optional<ScreenCapturer::Request> request = ScreenCapturer::requestFrom(arguments);
        // A local copy keeps this runner out of the queued lambda, which may run after the runner
        // is gone. With the capturer as context, Qt drops the call if the capturer is destroyed
        // first. Queuing also means the capture starts only after this method has returned, even
        // when called on the main thread.
        ScreenCapturer *capturer = m_capturer;
        if (!request || !capturer)
            return false;
        // The capturer draws and owns the clipboard: it works on the main thread.
        QMetaObject::invokeMethod(
            capturer, [capturer, request = *request] { capturer->capture(request); }, Qt::QueuedConnection);
        return true;
    }
    }
    return false;
}

ProcessResult SystemToolRunner::run(const QString &executablePath, const QStringList &arguments, int timeoutMs)
{
    return m_inner.run(executablePath, arguments, timeoutMs);
}

} // namespace tobrin::freedesktop

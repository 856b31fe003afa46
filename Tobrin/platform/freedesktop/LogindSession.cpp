/*
 * Sends lock, power and backlight requests to the login manager as blocking D-Bus calls. Suspend,
 * power off and reboot go through managerCall to the manager object and wait up to 120 seconds;
 * lock and setBrightness address the session object and wait up to 10. Each reply passes through
 * outcome, which turns it into none or a reason.
 */
#include "Tobrin/platform/freedesktop/LogindSession.h"

#include <QDBusMessage>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::freedesktop {

namespace {

const QString kService = u"org.freedesktop.login1"_s;
const QString kManagerPath = u"/org/freedesktop/login1"_s;
const QString kManager = u"org.freedesktop.login1.Manager"_s;
// The manager resolves this path to the session of the calling process.
const QString kOwnSessionPath = u"/org/freedesktop/login1/session/auto"_s;
const QString kSession = u"org.freedesktop.login1.Session"_s;

// Anything but a normal reply is a failure, a timeout included. The message is preferred, then the
// error name, then a fixed text, so a failure never carries an empty reason.
std::optional<QString> outcome(const QDBusMessage &reply)
{
    if (reply.type() == QDBusMessage::ReplyMessage)
        return std::nullopt;
    const QString reason = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
    return reason.isEmpty() ? u"no answer from the login manager"_s : reason;
}

} // namespace

LogindSession::LogindSession(std::optional<QDBusConnection> bus)
    : m_bus(std::move(bus))
{
}

std::optional<QString> LogindSession::managerCall(const QString &method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kManagerPath, kManager, method);
    // This flag travels in the message header and is separate from the method's own argument.
    call.setInteractiveAuthorizationAllowed(true);
    // The single argument is "interactive": let the desktop ask for authorisation when policy wants it.
    call << true;
    return outcome(bus().call(call, QDBus::Block, kInteractiveTimeoutMs));
}

std::optional<QString> LogindSession::lock()
{
    const QDBusMessage call = QDBusMessage::createMethodCall(kService, kOwnSessionPath, kSession, u"Lock"_s);
    return outcome(bus().call(call, QDBus::Block, kPlainTimeoutMs));
}

std::optional<QString> LogindSession::suspend() { return managerCall(u"Suspend"_s); }

std::optional<QString> LogindSession::powerOff() { return managerCall(u"PowerOff"_s); }

std::optional<QString> LogindSession::reboot() { return managerCall(u"Reboot"_s); }

std::optional<QString> LogindSession::setBrightness(const QString &device, quint32 value)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kOwnSessionPath, kSession, u"SetBrightness"_s);
    // D-Bus matches argument types exactly: two strings and an unsigned 32-bit number, so the
    // value must stay a quint32.
    call << u"backlight"_s << device << value;
    return outcome(bus().call(call, QDBus::Block, kPlainTimeoutMs));
}

} // namespace tobrin::freedesktop

/*
 * Runs a D-Bus daemon and Python mock services as child processes and talks to them for the tests.
 * The constructor starts the daemon, reads its address and probes for the Python module; any
 * failure leaves a reason in m_unavailable, which callers must check first. startMock then adds
 * services, and mock sends control calls to them, which calls and clearCalls build on. The address
 * and the connection name are shared by all of these.
 */
#include "PrivateBus.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The interpreter that carries the distribution's dbusmock module, not one a user put first on PATH.
const QString kPython = u"/usr/bin/python3"_s;
// The control interface that mock calls on the objects, apart from the interfaces they imitate.
const QString kMockInterface = u"org.freedesktop.DBus.Mock"_s;
const QString kObserverSuffix = u"-observer"_s;
// How long the daemon, the interpreter and a mock may take to come up.
constexpr int kStartMs = 60'000;

// Takes the inner value out of a D-Bus variant and gives other values back as they are.
QVariant unwrapped(const QVariant &value)
{
    if (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        return value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

// The condition is checked at least once, even with a timeout of zero, and once more after the
// deadline, so that a change during the last wait still counts.
bool eventually(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return condition();
        // Waits with the event loop running, since replies and signals could not be delivered to
        // the test otherwise.
        QTest::qWait(20);
    }
    return true;
}

PrivateBus::PrivateBus()
{
    // Qt keeps connections by name within the process, so each bus needs a name of its own.
    static int count = 0;
    m_connectionName = u"private-bus-"_s + QString::number(++count);
    // Without forking the daemon stays this object's child, so the destructor can stop it. It
    // prints its address on standard output, which is read below.
    m_daemon.start(u"dbus-daemon"_s, { u"--session"_s, u"--nofork"_s, u"--print-address=1"_s });
    if (!m_daemon.waitForStarted(kStartMs)) {
        m_unavailable = u"dbus-daemon cannot start (scripts/install-deps installs it)"_s;
        return;
    }
    if (!m_daemon.waitForReadyRead(kStartMs)) {
        m_unavailable = u"dbus-daemon gave no address"_s;
        return;
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (!QFile::exists(kPython)) {
        m_unavailable = u"python3 is missing"_s;
        return;
    }
    // A trial import finds a missing module here, where it leads to a skip, instead of later as a
    // mock that fails to start.
    QProcess probe;
    probe.start(kPython, { u"-c"_s, u"import dbusmock"_s });
    if (!probe.waitForFinished(kStartMs) || probe.exitCode() != 0)
        m_unavailable = u"python3-dbusmock is not installed (scripts/install-deps installs it)"_s;
}

// Closes both connections first, then stops the mocks, and the daemon last, so that the bus
// outlives its clients. Each process is asked to end, and is killed if it has not done so after
// three seconds.
PrivateBus::~PrivateBus()
{
    QDBusConnection::disconnectFromBus(m_connectionName);
    QDBusConnection::disconnectFromBus(m_connectionName + kObserverSuffix);
    for (const std::unique_ptr<QProcess> &mock : m_mocks) {
        mock->terminate();
        if (!mock->waitForFinished(3000))
            mock->kill();
        mock->waitForFinished(1000);
    }
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(3000))
        m_daemon.kill();
    m_daemon.waitForFinished(1000);
}

// Later calls with the same name give the connection already open, so callers share one.
QDBusConnection PrivateBus::connection() const { return QDBusConnection::connectToBus(m_address, m_connectionName); }

bool PrivateBus::startMock(const QString &busName, const QStringList &arguments)
{
    auto mock = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The mock's template may ask for the system bus: both point at this daemon.
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_address);
    environment.insert(u"DBUS_SYSTEM_BUS_ADDRESS"_s, m_address);
    mock->setProcessEnvironment(environment);
    // Passes the mock's error output on, so that a Python error is visible in the test's output.
    mock->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    mock->start(kPython, QStringList { u"-m"_s, u"dbusmock"_s } + arguments);
    if (!mock->waitForStarted(kStartMs))
        return false;
    // The pointer stays valid after the move, because the vector owns the process through a
    // unique_ptr and does not move the process itself.
    QProcess *started = mock.get();
    m_mocks.push_back(std::move(mock));
    const QDBusConnection bus = connection();
    // Python and the mock's module load slowly on a busy machine; a mock that ended gives up at once.
    return eventually(
               [&] {
                   // Ends the wait on either outcome; the check after it tells a registered name
                   // from a process that ended. A failed mock stays in m_mocks and is cleaned up
                   // by the destructor.
                   return started->state() == QProcess::NotRunning
                       || bus.interface()->isServiceRegistered(busName).value();
               },
               kStartMs)
        && started->state() != QProcess::NotRunning;
}

// Blocks for up to ten seconds. A reply without arguments gives true, so that a method that
// returns nothing differs from a failed call, which gives an invalid value.
QVariant PrivateBus::mock(const QString &busName, const QString &path, const QString &method, const QVariantList &args)
{
    QDBusMessage call = QDBusMessage::createMethodCall(busName, path, kMockInterface, method);
    call.setArguments(args);
    // The test's own calls go on a connection of their own, so that they never share one with the code under test.
    const QDBusConnection observer = QDBusConnection::connectToBus(m_address, m_connectionName + kObserverSuffix);
    const QDBusMessage reply = observer.call(call, QDBus::Block, 10000);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        ADD_FAILURE() << method.toStdString() << ": " << reply.errorMessage().toStdString();
        return {};
    }
    return reply.arguments().isEmpty() ? QVariant(true) : reply.arguments().constFirst();
}

// The reply is an array of structures, each with a timestamp and an argument list. The timestamp
// has to be read to reach the arguments, but is dropped.
std::vector<QVariantList> PrivateBus::calls(const QString &busName, const QString &path, const QString &method)
{
    std::vector<QVariantList> out;
    const QVariant reply = mock(busName, path, u"GetMethodCalls"_s, { method });
    // A failed call gives an invalid value and ends here with an empty list; mock has already
    // recorded the test failure.
    if (!reply.canConvert<QDBusArgument>())
        return out;
    const QDBusArgument argument = reply.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        quint64 timestamp = 0;
        QVariantList args;
        argument.beginStructure();
        argument >> timestamp >> args;
        argument.endStructure();
        // Arguments may arrive wrapped in variants; unwrapping lets tests compare them with plain
        // values.
        for (QVariant &value : args)
            value = unwrapped(value);
        out.push_back(args);
    }
    argument.endArray();
    return out;
}

void PrivateBus::clearCalls(const QString &busName, const QString &path) { (void)mock(busName, path, u"ClearCalls"_s); }

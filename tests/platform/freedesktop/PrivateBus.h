#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

// A dbus-daemon of the test's own, with python-dbusmock services on it; everything is stopped when it goes.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();

    // Empty when the daemon started; otherwise why the tests that need it are skipped.
    const QString &unavailable() const { return m_unavailable; }
    const QString &address() const { return m_address; }
    QDBusConnection connection() const;

    // Starts python3 -m dbusmock with the arguments (a template, or a name, path and interface) and waits until
    // the name is on the bus; false when it did not come.
    bool startMock(const QString &busName, const QStringList &arguments);

    // Calls a method of the mock interface on the object; the reply's first argument, or an invalid value when
    // the call failed (then ADD_FAILURE).
    QVariant mock(const QString &busName, const QString &path, const QString &method, const QVariantList &args = {});
    // The argument lists of the calls the object received for the method, oldest first.
    std::vector<QVariantList> calls(const QString &busName, const QString &path, const QString &method);
    void clearCalls(const QString &busName, const QString &path);

private:
    QString m_unavailable;
    QString m_address;
    QString m_connectionName;
    QProcess m_daemon;
    std::vector<std::unique_ptr<QProcess>> m_mocks;
};

// Waits (running the event loop) until the condition holds or five seconds pass; the last answer.
bool eventually(const std::function<bool()> &condition, int timeoutMs = 5000);

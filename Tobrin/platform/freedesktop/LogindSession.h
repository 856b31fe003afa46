#pragma once

#include <QDBusConnection>
#include <QString>

#include <optional>

namespace tobrin::freedesktop {

// The login manager's requests for this session and machine: lock, sleep, power off, reboot and the backlight.
// Every call blocks until the manager answers (the power requests are interactive, so they may wait for the
// desktop's authorisation prompt): call them off the main thread. Each returns none on success and the
// manager's reason otherwise.
class LogindSession {
public:
    // The manager on the bus (a private one in tests); none: the system bus, connected on the first request, so
    // that the program's start never waits for it.
    explicit LogindSession(std::optional<QDBusConnection> bus = std::nullopt);

    std::optional<QString> lock();
    std::optional<QString> suspend();
    std::optional<QString> powerOff();
    std::optional<QString> reboot();
    // Sets the backlight device's raw brightness; the manager checks that this session may.
    std::optional<QString> setBrightness(const QString &device, quint32 value);

    static constexpr int kPlainTimeoutMs = 10'000;
    // Long enough for a person to answer the authorisation prompt.
    static constexpr int kInteractiveTimeoutMs = 120'000;

private:
    std::optional<QString> managerCall(const QString &method);
    QDBusConnection bus() const { return m_bus ? *m_bus : QDBusConnection::systemBus(); }

    std::optional<QDBusConnection> m_bus;
};

} // namespace tobrin::freedesktop

#pragma once

#include <QDBusConnection>
#include <QString>

#include <optional>

namespace tobrin::freedesktop {

// Media players on the session bus that take remote control (MPRIS). Calls block until the player answers:
// call them off the main thread.
class MprisPlayers {
public:
    enum class Command { playPause, next, previous };

    // The players on the bus (a private one in tests); none: the session bus, connected on the first command, so
    // that the program's start never waits for it.
    explicit MprisPlayers(std::optional<QDBusConnection> bus = std::nullopt);

    // The bus name of the player a command goes to: the first (by name) that is playing, else the first that is
    // paused, else the first; none when no player runs.
    std::optional<QString> activePlayer() const;
    // Sends the command to the active player; none on success, else why not (also when no player runs).
    std::optional<QString> send(Command command) const;

    static constexpr int kTimeoutMs = 5'000;

private:
    QDBusConnection bus() const { return m_bus ? *m_bus : QDBusConnection::sessionBus(); }

    std::optional<QDBusConnection> m_bus;
};

} // namespace tobrin::freedesktop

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

    explicit MprisPlayers(QDBusConnection bus = QDBusConnection::sessionBus());

    // The bus name of the player a command goes to: the first (by name) that is playing, else the first that is
    // paused, else the first; none when no player runs.
    std::optional<QString> activePlayer() const;
    // Sends the command to the active player; none on success, else why not (also when no player runs).
    std::optional<QString> send(Command command) const;

    static constexpr int kTimeoutMs = 5'000;

private:
    QDBusConnection m_bus;
};

} // namespace tobrin::freedesktop

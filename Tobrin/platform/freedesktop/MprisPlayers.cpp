/*
 * Finds a media player on the session bus by its name prefix and sends it one playback command.
 * The player is chosen afresh for each command by asking the candidates for their status, so
 * nothing is remembered between calls.
 */
#include "Tobrin/platform/freedesktop/MprisPlayers.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::freedesktop {

namespace {

const QString kNamePrefix = u"org.mpris.MediaPlayer2."_s;
const QString kPath = u"/org/mpris/MediaPlayer2"_s;
const QString kPlayer = u"org.mpris.MediaPlayer2.Player"_s;

QString methodFor(MprisPlayers::Command command)
{
    switch (command) {
    case MprisPlayers::Command::playPause:
        return u"PlayPause"_s;
    case MprisPlayers::Command::next:
        return u"Next"_s;
    case MprisPlayers::Command::previous:
        return u"Previous"_s;
    }
    // Reached only by a value outside the enum.
    return {};
}

} // namespace

MprisPlayers::MprisPlayers(std::optional<QDBusConnection> bus)
    : m_bus(std::move(bus))
{
}

std::optional<QString> MprisPlayers::activePlayer() const
{
    const QDBusConnection connection = bus();
    const QDBusConnectionInterface *names = connection.interface();
    // There is no interface object when the bus is not connected; the caller then sees the same
    // result as with no player.
    if (!names)
        return std::nullopt;
    QStringList players;
    for (const QString &name : names->registeredServiceNames().value())
        if (name.startsWith(kNamePrefix))
            players.append(name);
    // The bus promises no order of names; sorting makes the choice repeatable.
    std::sort(players.begin(), players.end());
    // With a stopped, b paused and c playing, c is returned; without c it is b, and with a alone
    // it is a.
    std::optional<QString> paused;
    for (const QString &name : players) {
        QDBusMessage get = QDBusMessage::createMethodCall(name, kPath, u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
        get << kPlayer << u"PlaybackStatus"_s;
        const QDBusMessage reply = connection.call(get, QDBus::Block, kTimeoutMs);
        // A player that fails to answer is passed over here but stays in the list, so it can still
        // be the last resort. Each silent one may cost the full timeout: three take up to 15
        // seconds.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            continue;
        // Properties.Get wraps its result in a D-Bus variant, which has to be opened before the
        // string can be read.
        const QString status = qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant().toString();
        if (status == u"Playing"_s)
            return name;
        if (status == u"Paused"_s && !paused)
            paused = name;
    }
    if (paused)
        return paused;
    return players.isEmpty() ? std::nullopt : std::optional<QString>(players.constFirst());
}

std::optional<QString> MprisPlayers::send(Command command) const
{
    const std::optional<QString> player = activePlayer();
    if (!player)
        return u"no media player is running"_s;
    const QDBusMessage call = QDBusMessage::createMethodCall(*player, kPath, kPlayer, methodFor(command));
    const QDBusMessage reply = bus().call(call, QDBus::Block, kTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return std::nullopt;
    return reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
}

} // namespace tobrin::freedesktop

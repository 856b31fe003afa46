#include "Tobrin/app/desktop/SingleInstance.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::desktop {

namespace {

constexpr QStringView kScheme = u"tobrin";
constexpr QStringView kSocketName = u"tobrin.socket";

bool isOwnUrl(const QUrl &url) { return url.isValid() && url.scheme() == kScheme; }

// A folder no other user can enter or plant a socket in: a real folder (not a link) owned by this user and closed
// to everyone else. `create` makes it when missing and closes an own folder that is open to others.
bool isPrivateFolder(const QString &path, bool create)
{
    const QByteArray native = QFile::encodeName(path);
    if (create && ::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info { };
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    if ((info.st_mode & 077) == 0)
        return true;
    return create && ::chmod(native.constData(), 0700) == 0;
}

std::optional<uint> peerUserId(const QLocalSocket &socket)
{
    ucred credentials {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return std::nullopt;
    return credentials.uid;
}

} // namespace

SingleInstance::SingleInstance(QString socketPath, QObject *parent)
    : SingleInstance(std::move(socketPath), ::geteuid(), parent)
{
}

SingleInstance::SingleInstance(QString socketPath, uint userId, QObject *parent)
    : QObject(parent)
    , m_socketPath(std::move(socketPath))
    , m_userId(userId)
{
}

// The server goes first, so that its connections end while the count they keep still exists.
SingleInstance::~SingleInstance() { delete m_server; }

QString SingleInstance::defaultSocketPath()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime, false))
        return QDir(runtime).filePath(kSocketName.toString());
    // The temporary folder is shared by every user: the socket goes into a folder of this user's own.
    const QString own = u"tobrin-%1"_s.arg(::geteuid());
    const QString temporary = QDir(QDir::tempPath()).filePath(own);
    if (isPrivateFolder(temporary, true))
        return QDir(temporary).filePath(kSocketName.toString());
    // Another user holds that name; the user's cache folder is theirs alone.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty() && QDir().mkpath(cache) && isPrivateFolder(QDir(cache).filePath(own), true))
        return QDir(QDir(cache).filePath(own)).filePath(kSocketName.toString());
    return {};
}

QList<QUrl> SingleInstance::urlsIn(const QStringList &arguments)
{
    QList<QUrl> urls;
    for (const QString &argument : arguments.mid(1)) {
        const QUrl url(argument, QUrl::StrictMode);
        if (isOwnUrl(url))
            urls.append(url);
    }
    return urls;
}

bool SingleInstance::isOwnPeer(const QLocalSocket &socket) const { return peerUserId(socket) == m_userId; }

bool SingleInstance::listen()
{
    if (m_socketPath.isEmpty()) {
        qWarning("No folder of this user's own for the single-instance socket; later launches cannot reach this one");
        return true;
    }
    // Asked first: listening with access options replaces the socket file even while another instance serves it.
    QLocalSocket probe;
    probe.connectToServer(m_socketPath);
    if (probe.waitForConnected(500)) {
        if (isOwnPeer(probe))
            return false;
        qWarning("%s is served by another user; this instance runs without it", qPrintable(m_socketPath));
        return true;
    }
    // Only a refused connection or a missing socket means that nobody serves it. A server too busy to take the
    // connection in time still runs: its socket stays, and this launch is not a second instance.
    switch (probe.error()) {
    case QLocalSocket::ConnectionRefusedError:
    case QLocalSocket::ServerNotFoundError:
        break;
    case QLocalSocket::SocketAccessError:
        qWarning("Cannot reach %s: %s", qPrintable(m_socketPath), qPrintable(probe.errorString()));
        return true;
    default:
        return false;
    }
    // Nobody answers: a socket file, if any, is left over from an instance that did not end cleanly.
    QLocalServer::removeServer(m_socketPath);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath)) {
        // Without the channel this instance still runs; later launches just cannot reach it.
        qWarning("Cannot listen on %s: %s", qPrintable(m_socketPath), qPrintable(m_server->errorString()));
        return true;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return true;
}

void SingleInstance::acceptConnections()
{
    // Every pending connection is taken at once and those refused are closed at once, so that a flood of them
    // never uses up this process's descriptors (the server would then stop listening for good).
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (m_connections >= kMaxConnections || !isOwnPeer(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_connections;
        connect(socket, &QObject::destroyed, this, [this] { --m_connections; });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessage(socket); });
        QTimer::singleShot(kIdleTimeoutMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0)
            readMessage(socket);
    }
}

void SingleInstance::readMessage(QLocalSocket *socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxMessageBytes)
            socket->abort();
        return;
    }
    const QJsonDocument message = QJsonDocument::fromJson(socket->readLine(kMaxMessageBytes));
    if (!message.isArray()) {
        socket->abort();
        return;
    }
    QList<QUrl> urls;
    for (const QJsonValue &value : message.array()) {
        const QUrl url(value.toString(), QUrl::StrictMode);
        if (isOwnUrl(url))
            urls.append(url);
    }
    socket->write("ok\n");
    socket->flush();
    socket->disconnectFromServer();
    Q_EMIT activationRequested(urls);
}

bool SingleInstance::sendToRunning(const QList<QUrl> &urls, int timeoutMs)
{
    if (m_socketPath.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // The URLs may carry secrets (a token): they go only to this user's own instance.
    if (!isOwnPeer(socket)) {
        qWarning("%s is served by another user; nothing was sent", qPrintable(m_socketPath));
        return false;
    }
    QJsonArray list;
    for (const QUrl &url : urls)
        list.append(url.toString());
    socket.write(QJsonDocument(list).toJson(QJsonDocument::Compact) + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.readLine().trimmed() == "ok";
}

} // namespace tobrin::desktop

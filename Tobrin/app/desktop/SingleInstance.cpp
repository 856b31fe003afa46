#include "Tobrin/app/desktop/SingleInstance.h"

#include "Tobrin/platform/OwnFile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::desktop {

namespace {

constexpr QStringView kScheme = u"tobrin";
constexpr QStringView kSocketName = u"tobrin.socket";
// Launches that may wait while the instance is busy; more are told that it is.
constexpr int kQueuedLaunches = 50;
// How long a start waits for others starting at the same moment to find out which of them runs.
constexpr int kStartTurnWaitMs = 3000;
// An instance that is ending removes its socket a moment before it lets go of its folder; a start that finds no
// socket waits this long for the folder.
constexpr int kEndingInstanceWaitMs = 500;
// A launch turned away while the instance hears as many as it can asks again after this, then twice as long, up to
// the longest.
constexpr std::chrono::milliseconds kFirstRetryPause(10);
constexpr std::chrono::milliseconds kLongestRetryPause(160);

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

std::optional<uint> peerUserId(int socket)
{
    ucred credentials {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return std::nullopt;
    return credentials.uid;
}

// A socket descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(Descriptor &&other) noexcept
        : m_fd(other.release())
    {
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    Descriptor &operator=(Descriptor &&other) noexcept
    {
        if (this != &other) {
            if (m_fd >= 0)
                ::close(m_fd);
            m_fd = other.release();
        }
        return *this;
    }
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

std::optional<sockaddr_un> addressOf(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address {};
    if (native.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), static_cast<std::size_t>(native.size()));
    return address;
}

QString socketIn(const QString &folder) { return QDir(folder).filePath(kSocketName.toString()); }

// Whether the socket can be made in the folder: its path fits a socket's address, and the folder takes a new entry.
// Mode bits alone do not tell: a read-only file system refuses root as well, and root writes through any mode.
bool canTakeSocket(const QString &folder)
{
    if (!addressOf(socketIn(folder)))
        return false;
    const QByteArray native = QFile::encodeName(folder);
    // An unnamed file leaves nothing behind; a file system without those gets a named one, removed at once.
    Descriptor probe(::open(native.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (probe.get() < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
        QByteArray name = native + "/.tobrin-probe-XXXXXX";
        probe = Descriptor(::mkostemp(name.data(), O_CLOEXEC));
        if (probe.get() >= 0)
            ::unlink(name.constData());
    }
    return probe.get() >= 0;
}

using Deadline = std::chrono::steady_clock::time_point;

Deadline deadlineIn(int milliseconds)
{
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
}

int millisecondsUntil(Deadline deadline)
{
    const auto left
        = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
}

// Connects to the socket; a server whose queue is full is asked again until the deadline. The error (errno, or
// ETIMEDOUT when the queue stayed full) when it cannot.
Descriptor connectTo(const QString &path, Deadline deadline, int *error)
{
    const std::optional<sockaddr_un> address = addressOf(path);
    if (!address) {
        *error = ENAMETOOLONG;
        return Descriptor();
    }
    Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.get() < 0) {
        *error = errno;
        return Descriptor();
    }
    for (;;) {
        if (::connect(socket.get(), reinterpret_cast<const sockaddr *>(&*address), sizeof *address) == 0)
            return socket;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN) {
            *error = errno;
            return Descriptor();
        }
        if (millisecondsUntil(deadline) == 0) {
            *error = ETIMEDOUT;
            return Descriptor();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Waits until the socket is ready for the events, or the deadline passes.
bool waitFor(int socket, short events, Deadline deadline)
{
    pollfd ready { socket, events, 0 };
    int polled = 0;
    do {
        polled = ::poll(&ready, 1, millisecondsUntil(deadline));
    } while (polled < 0 && errno == EINTR);
    return polled > 0;
}

// Locks the descriptor's file for as long as it stays open, asking again until the deadline: 0 once locked, else
// the error (EWOULDBLOCK when another held it all along).
int lockBy(int fd, Deadline deadline)
{
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || millisecondsUntil(deadline) == 0)
            return errno == EINTR ? EWOULDBLOCK : errno;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return 0;
}

// Held while a start finds out whether an instance runs and, when none does, becomes it: two starts that both
// found nobody would otherwise both listen, the later one taking the socket file from the earlier. No descriptor
// when the lock cannot be had by the deadline (a start stopped while holding it); the start then goes on without.
Descriptor takeStartTurn(const QString &socketPath, Deadline deadline)
{
    const QByteArray native = QFile::encodeName(socketPath + u".lock"_s);
    Descriptor lock(::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (lock.get() < 0 || lockBy(lock.get(), deadline) != 0)
        return Descriptor();
    return lock;
}

// How handing a message over on one connection ended, and why when it failed.
struct Handover {
    enum Outcome { confirmed, turnedAway, failed };
    Outcome outcome;
    QString why;
};

// Sends the message and waits for the instance's answer. A connection closed before any answer is a launch turned
// away: the instance hangs up on those beyond the few it hears at once.
Handover handOver(int socket, const QByteArray &message, Deadline deadline)
{
    for (qsizetype sent = 0; sent < message.size();) {
        if (!waitFor(socket, POLLOUT, deadline))
            return { Handover::failed, u"it did not take the message in time"_s };
        const ssize_t wrote
            = ::send(socket, message.constData() + sent, static_cast<std::size_t>(message.size() - sent), MSG_NOSIGNAL);
        if (wrote < 0 && errno != EAGAIN && errno != EINTR)
            return { Handover::turnedAway, {} };
        sent += std::max<ssize_t>(wrote, 0);
    }
    QByteArray answer;
    while (!answer.contains('\n')) {
        if (!waitFor(socket, POLLIN, deadline))
            return { Handover::failed, u"it did not answer in time"_s };
        char chunk[64];
        const ssize_t got = ::read(socket, chunk, sizeof chunk);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
            if (answer.isEmpty())
                return { Handover::turnedAway, {} };
            return { Handover::failed, u"it closed the connection without answering"_s };
        }
        answer.append(chunk, std::max<ssize_t>(got, 0));
    }
    if (answer.left(answer.indexOf('\n')).trimmed() != "ok")
        return { Handover::failed, u"it answered something else"_s };
    return { Handover::confirmed, {} };
}

} // namespace

// One launch being heard: its socket and what it sent so far. It counts itself among those heard until dropped.
class SingleInstance::Connection : public QObject {
public:
    Connection(int socket, int &heard, QObject *parent)
        : QObject(parent)
        , fd(socket)
        , readable(socket, QSocketNotifier::Read)
        , m_heard(heard)
    {
        ++m_heard;
    }
    ~Connection() override
    {
        readable.setEnabled(false);
        ::close(fd);
        leaveHeard();
    }
    // Stops hearing it at once and frees it once back in the loop. Its place is given up at once too: a launch that
    // only looked whether an instance runs hangs up without a word, and must not keep one that speaks from being
    // heard.
    void drop()
    {
        if (!leaveHeard())
            return;
        readable.setEnabled(false);
        ::shutdown(fd, SHUT_RDWR);
        deleteLater();
    }

    const int fd;
    QSocketNotifier readable;
    QByteArray received;

private:
    bool leaveHeard()
    {
        if (m_dropped)
            return false;
        m_dropped = true;
        --m_heard;
        return true;
    }

    int &m_heard;
    bool m_dropped = false;
};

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

// The connections go first, while the count they keep still exists.
SingleInstance::~SingleInstance()
{
    qDeleteAll(findChildren<Connection *>(Qt::FindDirectChildrenOnly));
    delete m_listening;
    if (m_found >= 0)
        ::close(m_found);
    if (m_listener >= 0) {
        // The socket file is this instance's own; the next launch need not take it over. Removed before the socket
        // closes, so that a launch finding nobody listening never binds a new one that this would then remove.
        ::unlink(QFile::encodeName(m_socketPath).constData());
        ::close(m_listener);
    }
    // Let go last: a start that finds no socket and then the folder free becomes the instance.
    if (m_folder >= 0)
        ::close(m_folder);
}

QString SingleInstance::defaultSocketPath()
{
    QString firstPrivate;
    const auto takesSocket = [&firstPrivate](const QString &folder, bool create) {
        if (!isPrivateFolder(folder, create))
            return false;
        if (firstPrivate.isEmpty())
            firstPrivate = folder;
        return canTakeSocket(folder);
    };
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && takesSocket(runtime, false))
        return socketIn(runtime);
    // The temporary folder is shared by every user: the socket goes into a folder of this user's own.
    const QString own = u"tobrin-%1"_s.arg(::geteuid());
    const QString temporary = QDir(QDir::tempPath()).filePath(own);
    if (takesSocket(temporary, true))
        return socketIn(temporary);
    // Another user holds that name, or it cannot be written; the user's cache folder is theirs alone (made only
    // where it is the user's own).
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty() && OwnFile::makeFolder(cache) && takesSocket(QDir(cache).filePath(own), true))
        return socketIn(QDir(cache).filePath(own));
    // No folder takes it: the first of the user's own is where one start runs without it, holding that folder.
    return firstPrivate.isEmpty() ? QString() : socketIn(firstPrivate);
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

bool SingleInstance::isOwnPeer(int socket) const { return peerUserId(socket) == m_userId; }

SingleInstance::Hold SingleInstance::holdFolder()
{
    if (m_folder >= 0)
        return Hold::held;
    const QString folder = QFileInfo(m_socketPath).path();
    Descriptor lock(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (lock.get() < 0)
        return Hold::unavailable;
    if (const int error = lockBy(lock.get(), deadlineIn(kEndingInstanceWaitMs)); error != 0) {
        if (error != EWOULDBLOCK)
            return Hold::unavailable;
        m_unreachable = u"it has no socket in %1 that a start could reach"_s.arg(folder);
        return Hold::heldByAnother;
    }
    m_folder = lock.release();
    return Hold::held;
}

bool SingleInstance::runWithoutChannel(const QString &problem)
{
    switch (holdFolder()) {
    case Hold::held:
        qWarning("%s%s; this instance runs without it, and later starts are turned away",
            qPrintable(problem.left(1).toUpper()), qPrintable(problem.mid(1)));
        return true;
    case Hold::heldByAnother:
        return false;
    case Hold::unavailable:
        break;
    }
    m_refusal = u"%1, and it cannot lock %2 either to make sure that it runs only once"_s.arg(
        problem, QFileInfo(m_socketPath).path());
    return false;
}

bool SingleInstance::listen()
{
    if (m_socketPath.isEmpty()) {
        m_refusal = u"no folder of this user's own can hold its socket, which makes sure that it runs only once"_s;
        return false;
    }
    const Descriptor turn = takeStartTurn(m_socketPath, deadlineIn(kStartTurnWaitMs));
    // Asked first: whoever answers is the running instance, or another user's that must not be replaced.
    int error = 0;
    if (Descriptor probe = connectTo(m_socketPath, deadlineIn(500), &error); probe.get() >= 0) {
        if (isOwnPeer(probe.get())) {
            // The message goes over this very connection: a second one would take another of the few places the
            // instance hears at once.
            m_found = probe.release();
            return false;
        }
        return runWithoutChannel(u"%1 is served by another user"_s.arg(m_socketPath));
    }
    // Only a refused connection or a missing socket means that nobody serves it. A server too busy to take the
    // connection in time still runs: its socket stays, and this launch is not a second instance.
    switch (error) {
    case ECONNREFUSED:
    case ENOENT:
        break;
    case EACCES:
    case EPERM:
        return runWithoutChannel(
            u"cannot reach %1: %2"_s.arg(m_socketPath, QString::fromLocal8Bit(std::strerror(error))));
    default:
        return false;
    }
    // An instance that runs without a socket it could be reached on still holds the folder.
    if (holdFolder() == Hold::heldByAnother)
        return false;
    // Nobody answers: a socket file, if any, is left over from an instance that did not end cleanly.
    const QByteArray native = QFile::encodeName(m_socketPath);
    ::unlink(native.constData());
    const std::optional<sockaddr_un> address = addressOf(m_socketPath);
    Descriptor listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    // Without the channel this instance still runs as long as it holds the folder; later launches cannot reach it.
    const auto failed = [this](const char *step) {
        return runWithoutChannel(u"cannot listen on %1: %2 %3"_s.arg(
            m_socketPath, QLatin1StringView(step), QString::fromLocal8Bit(std::strerror(errno))));
    };
    if (!address || listener.get() < 0)
        return failed("no socket:");
    if (::bind(listener.get(), reinterpret_cast<const sockaddr *>(&*address), sizeof *address) != 0)
        return failed("bind:");
    // The user's alone, as the folder it lies in.
    if (::chmod(native.constData(), 0600) != 0 || ::listen(listener.get(), kQueuedLaunches) != 0) {
        const int why = errno;
        ::unlink(native.constData());
        errno = why;
        return failed("listen:");
    }
    m_listener = listener.release();
    m_listening = new QSocketNotifier(m_listener, QSocketNotifier::Read);
    connect(m_listening, &QSocketNotifier::activated, this, &SingleInstance::acceptConnections);
    return true;
}

void SingleInstance::acceptConnections()
{
    // Every pending connection is taken at once and those refused are closed at once, so that a flood of them
    // never uses up this process's descriptors.
    for (;;) {
        const int socket = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (socket < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EMFILE || errno == ENFILE) {
                // Out of descriptors: heard again a little later instead of at once and again.
                m_listening->setEnabled(false);
                QTimer::singleShot(100, this, [this] { m_listening->setEnabled(true); });
            }
            return;
        }
        if (m_connections >= kMaxConnections || !isOwnPeer(socket)) {
            ::close(socket);
            continue;
        }
        auto *connection = new Connection(socket, m_connections, this);
        connect(
            &connection->readable, &QSocketNotifier::activated, this, [this, connection] { readMessage(connection); });
        QTimer::singleShot(kIdleTimeoutMs, connection, [connection] { connection->drop(); });
        readMessage(connection);
    }
}

void SingleInstance::readMessage(Connection *connection)
{
    bool ended = false;
    for (;;) {
        char chunk[4096];
        const ssize_t got = ::read(connection->fd, chunk, sizeof chunk);
        if (got > 0) {
            connection->received.append(chunk, got);
            if (connection->received.size() > kMaxMessageBytes)
                break;
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        ended = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    const qsizetype end = connection->received.indexOf('\n');
    if (end < 0 || end >= kMaxMessageBytes) {
        if (ended || connection->received.size() > kMaxMessageBytes)
            connection->drop();
        return;
    }
    const QJsonDocument message = QJsonDocument::fromJson(connection->received.left(end + 1));
    if (!message.isArray()) {
        connection->drop();
        return;
    }
    QList<QUrl> urls;
    for (const QJsonValue &value : message.array()) {
        const QUrl url(value.toString(), QUrl::StrictMode);
        if (isOwnUrl(url))
            urls.append(url);
    }
    // Three bytes into a fresh socket's empty buffer: written whole. A launch that gave up waiting has hung up: the
    // answer is lost, and must not end this program.
    (void)!::send(connection->fd, "ok\n", 3, MSG_NOSIGNAL);
    connection->drop();
    Q_EMIT activationRequested(urls);
}

bool SingleInstance::sendToRunning(const QList<QUrl> &urls, int timeoutMs, QString *why)
{
    const auto failed = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    Descriptor socket(std::exchange(m_found, -1));
    if (m_socketPath.isEmpty())
        return failed(u"no folder of this user's own holds its socket"_s);
    if (!m_unreachable.isEmpty())
        return failed(m_unreachable);
    QJsonArray list;
    for (const QUrl &url : urls)
        list.append(url.toString());
    const QByteArray message = QJsonDocument(list).toJson(QJsonDocument::Compact) + '\n';
    const Deadline deadline = deadlineIn(timeoutMs);
    const QString busy = u"it is too busy to take the connection"_s;
    // Turned away while the instance hears as many launches as it can at once, this launch asks again until its
    // deadline; an attempt that then runs out of time met an instance still busy.
    bool turnedAway = false;
    for (std::chrono::milliseconds pause = kFirstRetryPause;; pause = std::min(pause * 2, kLongestRetryPause)) {
        if (socket.get() < 0) {
            int error = 0;
            socket = connectTo(m_socketPath, deadline, &error);
            if (socket.get() < 0) {
                return failed(error == ETIMEDOUT
                        ? busy
                        : u"%1: %2"_s.arg(m_socketPath, QString::fromLocal8Bit(std::strerror(error))));
            }
        }
        // The URLs may carry secrets (a token): they go only to this user's own instance.
        if (!isOwnPeer(socket.get())) {
            qWarning("%s is served by another user; nothing was sent", qPrintable(m_socketPath));
            return failed(u"%1 is served by another user"_s.arg(m_socketPath));
        }
        const Handover handover = handOver(socket.get(), message, deadline);
        if (handover.outcome == Handover::confirmed)
            return true;
        const int left = millisecondsUntil(deadline);
        if (handover.outcome == Handover::failed)
            return failed(turnedAway && left == 0 ? busy : handover.why);
        if (left == 0)
            return failed(busy);
        turnedAway = true;
        socket = Descriptor();
        std::this_thread::sleep_for(std::min(pause, std::chrono::milliseconds(left)));
    }
}

} // namespace tobrin::desktop

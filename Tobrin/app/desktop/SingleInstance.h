#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

class QSocketNotifier;

namespace tobrin::desktop {

// One running program per user. The first launch listens on a local socket in a folder only the user can enter;
// a later launch hands its URLs (possibly none) to it and ends, and the running one brings its window up. Both
// ends check that the other runs as the same user. Plain Unix sockets: the program needs nothing else of a network
// library, whose loading alone costs a program in the background a few MB.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The largest message a launch may send; anything longer is dropped.
    static constexpr qint64 kMaxMessageBytes = 64 * 1024;
    // At most this many launches are heard at once; more are turned away until one is done.
    static constexpr int kMaxConnections = 8;
    // A launch that has not sent its message by then is dropped.
    static constexpr int kIdleTimeoutMs = 2000;

    // `userId` is the user whose instance this is (the effective user of this process unless a test says
    // otherwise); a server or a launch of any other user is refused.
    explicit SingleInstance(QString socketPath, QObject *parent = nullptr);
    SingleInstance(QString socketPath, uint userId, QObject *parent = nullptr);
    ~SingleInstance() override;

    // In $XDG_RUNTIME_DIR when the session has one, else in a folder of the user's own ("tobrin-<uid>" in the
    // temporary folder, else in the cache folder), created readable by the user only: the first of these that can
    // take the socket, else the first of them there is; empty when no folder is the user's alone.
    static QString defaultSocketPath();

    // Becomes the running instance; false when this user's instance answers on the socket, or is there but too
    // busy to answer (its socket is never taken away from it). Of launches at the same moment that find none, one
    // becomes it and the others find it. A socket left behind by an instance that ended without cleaning up is
    // replaced. The instance holds the socket's folder for as long as it runs: where the socket cannot be made, or
    // another user's server answers on it (never spoken to), one launch runs without the channel and the others
    // are turned away, and false with refusal() set when nothing makes sure that only one runs.
    bool listen();
    // Why no launch of this user may run as the instance, this one included, as the end of a sentence; empty
    // unless listen() found so.
    QString refusal() const { return m_refusal; }
    // Hands the URLs to this user's running instance and waits for its answer; true once it confirmed. Turned away
    // while the instance is busy, it asks again until the timeout. When it did not get through, `why` (when given)
    // says what went wrong, as the end of a sentence ("it did not answer in time").
    bool sendToRunning(const QList<QUrl> &urls, int timeoutMs = 3000, QString *why = nullptr);

    // The "tobrin" URLs among the launch arguments.
    static QList<QUrl> urlsIn(const QStringList &arguments);

Q_SIGNALS:
    // Another launch reached this instance, with its URLs (empty for a plain launch).
    void activationRequested(const QList<QUrl> &urls);

private:
    class Connection;

    enum class Hold { held, heldByAnother, unavailable };

    // Locks the socket's folder for as long as this instance lives; waits a moment for an instance that is ending.
    Hold holdFolder();
    // Runs on without the channel (true) where this instance holds the folder; `problem` says why it must.
    bool runWithoutChannel(const QString &problem);
    bool isOwnPeer(int socket) const;
    void acceptConnections();
    void readMessage(Connection *connection);

    QString m_socketPath;
    uint m_userId;
    // The listening socket, once this is the running instance.
    int m_listener = -1;
    QSocketNotifier *m_listening = nullptr;
    int m_connections = 0;
    // The connection on which listen() found this user's running instance, kept for the message.
    int m_found = -1;
    // The socket's folder, locked while this is the running instance.
    int m_folder = -1;
    // Why this user's running instance cannot be reached, where listen() found it holding the folder.
    QString m_unreachable;
    QString m_refusal;
};

} // namespace tobrin::desktop

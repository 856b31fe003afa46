#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

class QLocalServer;
class QLocalSocket;

namespace tobrin::desktop {

// One running program per user. The first launch listens on a local socket that only the same user can reach;
// a later launch hands its URLs (possibly none) to it and ends, and the running one brings its window up.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The largest message a launch may send; anything longer is dropped.
    static constexpr qint64 kMaxMessageBytes = 64 * 1024;

    explicit SingleInstance(QString socketPath, QObject *parent = nullptr);
    ~SingleInstance() override;

    // In $XDG_RUNTIME_DIR when the session has one, else a name of the user's own in the temporary folder.
    static QString defaultSocketPath();

    // Becomes the running instance; false when another instance answers on the socket. A socket left behind by
    // an instance that ended without cleaning up is replaced.
    bool listen();
    // Hands the URLs to the running instance and waits for its answer; true once it confirmed.
    bool sendToRunning(const QList<QUrl> &urls, int timeoutMs = 3000);

    // The "tobrin" URLs among the launch arguments.
    static QList<QUrl> urlsIn(const QStringList &arguments);

Q_SIGNALS:
    // Another launch reached this instance, with its URLs (empty for a plain launch).
    void activationRequested(const QList<QUrl> &urls);

private:
    void acceptConnections();
    void readMessage(QLocalSocket *socket);

    QString m_socketPath;
    QLocalServer *m_server = nullptr;
};

} // namespace tobrin::desktop

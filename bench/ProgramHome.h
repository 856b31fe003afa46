#pragma once

// A home of its own for each process a benchmark starts from outside (home, config, data and runtime folders,
// nothing of the user's).

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace tobrin::bench {

// Ends a started process as a logout does, killing it when it does not end by itself; true when it did.
inline bool stopProcess(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return true;
    process.terminate();
    if (process.waitForFinished(5000))
        return true;
    process.kill();
    process.waitForFinished(2000);
    return false;
}

class ProgramHome {
public:
    ProgramHome()
    {
        using namespace Qt::Literals::StringLiterals;
        if (!m_root.isValid())
            return;
        for (const char *folder : { "home", "config", "data", "runtime" })
            QDir().mkpath(m_root.filePath(QString::fromLatin1(folder)));
        QFile::setPermissions(
            m_root.filePath(u"runtime"_s), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        startBus();
    }
    ~ProgramHome() { stopProcess(m_bus); }
    ProgramHome(const ProgramHome &) = delete;
    ProgramHome &operator=(const ProgramHome &) = delete;

    bool isValid() const { return m_root.isValid(); }
    QString path(const QString &name) const { return m_root.filePath(name); }
    // The program's own data folder, where its mappings and panel files live.
    QString dataPath(const QString &name) const { return path(QStringLiteral("data/Tobrin/") + name); }

    // The caller's environment pointed at this home and its own session bus, with nothing of the user's desktop
    // to reach through it. Without any bus, libdbus would start one through the X server at each start of a
    // toolkit program, a cost no desktop session pays.
    QProcessEnvironment environment() const
    {
        using namespace Qt::Literals::StringLiterals;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_s, path(u"home"_s));
        environment.insert(u"XDG_CONFIG_HOME"_s, path(u"config"_s));
        environment.insert(u"XDG_DATA_HOME"_s, path(u"data"_s));
        environment.insert(u"XDG_RUNTIME_DIR"_s, path(u"runtime"_s));
        if (m_busAddress.isEmpty())
            environment.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
        else
            environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_busAddress);
        return environment;
    }

    // Starts a program of the X server in this home, its output dropped and its errors passed on; true once it runs.
    bool start(QProcess &process, const QString &program, const QStringList &arguments) const
    {
        using namespace Qt::Literals::StringLiterals;
        QProcessEnvironment environment = this->environment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(program, arguments);
        return process.waitForStarted(5000);
    }

    static bool writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

private:
    // Where dbus-daemon is missing, there is no bus.
    void startBus()
    {
        using namespace Qt::Literals::StringLiterals;
        m_bus.start(u"dbus-daemon"_s, { u"--session"_s, u"--nofork"_s, u"--nopidfile"_s, u"--print-address=1"_s });
        if (!m_bus.waitForStarted(5000))
            return;
        while (!m_bus.canReadLine() && m_bus.waitForReadyRead(5000)) { }
        m_busAddress = QString::fromUtf8(m_bus.readLine()).trimmed();
    }

    QTemporaryDir m_root;
    QProcess m_bus;
    QString m_busAddress;
};

} // namespace tobrin::bench

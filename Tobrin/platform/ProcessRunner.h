#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>

namespace tobrin {

// What became of a child process that was waited for.
struct ProcessResult {
    // False when the executable could not be started; error then says why.
    bool started = false;
    // False when it was still running at the time limit and was killed.
    bool finished = false;
    // The exit code of a process that ended normally; -1 otherwise.
    int exitCode = -1;
    QByteArray standardOutput;
    QString error;

    // A process that ended by itself with the exit code and output.
    static ProcessResult exited(int exitCode, QByteArray standardOutput = {})
    {
        ProcessResult r;
        r.started = r.finished = true;
        r.exitCode = exitCode;
        r.standardOutput = std::move(standardOutput);
        return r;
    }
    // An executable that could not be started, and why.
    static ProcessResult notStarted(QString error)
    {
        ProcessResult r;
        r.error = std::move(error);
        return r;
    }
};

// Starts executables as child processes: always an executable path and an argument list, never a shell,
// so every list element reaches the child as one argument exactly as given.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;

    // Starts the executable and returns at once; the child runs on alone with the inherited standard
    // channels. True when it was started.
    virtual bool startDetached(const QString &executablePath, const QStringList &arguments) = 0;

    // Starts the executable and blocks the calling thread until it ends or the time limit passes (then the
    // child is killed). Standard output is captured; standard error is discarded.
    virtual ProcessResult run(const QString &executablePath, const QStringList &arguments, int timeoutMs) = 0;
};

} // namespace tobrin

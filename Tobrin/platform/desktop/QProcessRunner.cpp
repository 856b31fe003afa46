/*
 * Starts programs by absolute path, either detached or run to the end with their standard output
 * collected. The second way blocks the calling thread and reports a failed start or a timeout in
 * the result instead of throwing.
 */
#include "Tobrin/platform/desktop/QProcessRunner.h"

#include <QFileInfo>
#include <QProcess>

namespace tobrin::desktop {

namespace {

// A bare name would make QProcess search PATH; an absolute path names exactly one file.
QString absolute(const QString &executablePath) { return QFileInfo(executablePath).absoluteFilePath(); }

} // namespace

bool QProcessRunner::startDetached(const QString &executablePath, const QStringList &arguments)
{
    QProcess process;
    process.setProgram(absolute(executablePath));
    process.setArguments(arguments);
    return process.startDetached();
}

ProcessResult QProcessRunner::run(const QString &executablePath, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.setProgram(absolute(executablePath));
    process.setArguments(arguments);
    // With the null device as input, a child that reads it meets the end at once instead of
    // waiting.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();

    ProcessResult result;
    if (!process.waitForStarted(timeoutMs)) {
        result.error = process.errorString();
        return result;
    }
    result.started = true;
    // Starting and finishing each get the full limit: with 1000 ms the call can take nearly 2000
    // ms before the kill.
    result.finished = process.waitForFinished(timeoutMs);
    if (!result.finished) {
        process.kill();
        // Collects the killed child before the QProcess is destroyed; what it printed until then
        // is still returned.
        process.waitForFinished();
        result.error = QStringLiteral("did not finish within %1 ms").arg(timeoutMs);
    } else if (process.exitStatus() == QProcess::NormalExit) {
        result.exitCode = process.exitCode();
    }
    result.standardOutput = process.readAllStandardOutput();
    return result;
}

} // namespace tobrin::desktop

#pragma once

#include "Tobrin/model/ConfiguredAction.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace tobrin {

class Clock;
class ScriptLauncher;
class TestEnvironment;
class UserFolders;

// Takes screenshots with the system's screen-capture tool: chooses its arguments from the mode and destination
// and, for a file, names the file on the user's Desktop. Main thread only.
class ScreenCapture {
public:
    ScreenCapture(
        const TestEnvironment &testEnvironment, ScriptLauncher &launcher, UserFolders &folders, const Clock &clock);

    // Starts the tool and returns at once; in a test run, or when a file is wanted and the Desktop folder is
    // unknown, nothing is started. Nothing is reported either way.
    void executeScreenCapture(ScreenCaptureMode mode, ScreenCaptureDestination destination);

    // The tool's arguments for a capture; the path is the file's, for the file destination only.
    static QStringList arguments(
        ScreenCaptureMode mode, ScreenCaptureDestination destination, const QString &path = {});
    // "Screen Shot 2024-05-01 at 13.05.09.png" for that local time, or with " (2)", " (3)" … before ".png".
    static QString fileName(const QDateTime &localTime, int copy = 1);

private:
    // A path on the Desktop that no file takes and no earlier capture of this second was given; nothing when the
    // Desktop folder is unknown.
    std::optional<QString> freshPath();

    const TestEnvironment &m_testEnvironment;
    ScriptLauncher &m_launcher;
    UserFolders &m_folders;
    const Clock &m_clock;
    // The paths handed out for the current time stamp: their files may not be written yet.
    QString m_stamp;
    QSet<QString> m_issued;
};

} // namespace tobrin

/*
 * Turns a capture request into one run of the system's screen-capture tool. A request passes the
 * test check first, then, for a file, the search for a free name, and last goes to the launcher
 * with arguments built from mode and destination. The search remembers the current second's stamp
 * and the paths given out under it, so that captures started close together get different files.
 */
#include "Tobrin/engine/ScreenCapture.h"

#include "Tobrin/engine/ScriptLauncher.h"
#include "Tobrin/engine/TestEnvironment.h"
#include "Tobrin/platform/Clock.h"
#include "Tobrin/platform/UserFolders.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

const QString kTool = u"/usr/sbin/screencapture"_s;
// Enough for any burst of captures; past it the name is given up rather than overwritten.
constexpr int kMaxCopies = 10000;

} // namespace

ScreenCapture::ScreenCapture(
    const TestEnvironment &testEnvironment, ScriptLauncher &launcher, UserFolders &folders, const Clock &clock)
    : m_testEnvironment(testEnvironment)
    , m_launcher(launcher)
    , m_folders(folders)
    , m_clock(clock)
{
}

QStringList ScreenCapture::arguments(ScreenCaptureMode mode, ScreenCaptureDestination destination, const QString &path)
{
    QStringList out;
    if (destination == ScreenCaptureDestination::clipboard)
        out.append(u"-c"_s);
    switch (mode) {
    case ScreenCaptureMode::window:
        out.append(u"-w"_s);
        break;
    case ScreenCaptureMode::region:
        out.append(u"-i"_s);
        break;
    case ScreenCaptureMode::screen:
        break;
    }
    // The path follows the switches: a region capture to a file gives -i and the path, one to the
    // clipboard gives -c and -i.
    if (destination == ScreenCaptureDestination::file)
        out.append(path);
    return out;
}

QString ScreenCapture::fileName(const QDateTime &localTime, int copy)
{
    const QString stamp = localTime.toString(u"yyyy-MM-dd 'at' HH.mm.ss"_s);
    if (copy <= 1)
        return u"Screen Shot "_s + stamp + u".png"_s;
    return u"Screen Shot "_s + stamp + u" ("_s + QString::number(copy) + u").png"_s;
}

std::optional<QString> ScreenCapture::freshPath()
{
    const std::optional<QString> desktop = m_folders.desktop();
    if (!desktop)
        return std::nullopt;
    const QDateTime now = m_clock.wallTime().toLocalTime();
    // The name of the first copy serves as the stamp. It changes with the second, and paths issued
    // under an older stamp can no longer collide, so the set is emptied and stays small.
    const QString stamp = fileName(now);
    if (stamp != m_stamp) {
        m_stamp = stamp;
        m_issued.clear();
    }
    // The tool replaces an existing file, and a capture still being drawn has not written its file yet: a name
    // is free only when neither holds it.
    const QDir folder(*desktop);
    // Copy 1 carries no number, so the second capture within one second is the one that gets "
    // (2)".
    for (int copy = 1; copy <= kMaxCopies; ++copy) {
        const QString path = folder.filePath(fileName(now, copy));
        if (!m_issued.contains(path) && !m_folders.exists(path)) {
            m_issued.insert(path);
            return path;
        }
    }
    return std::nullopt;
}

void ScreenCapture::executeScreenCapture(ScreenCaptureMode mode, ScreenCaptureDestination destination)
{
    if (m_testEnvironment.isRunningInTestEnvironment())
        return;
    QString path;
    if (destination == ScreenCaptureDestination::file) {
        const std::optional<QString> fresh = freshPath();
        // Covers both an unknown Desktop and a second whose names are used up.
        if (!fresh)
            return;
        path = *fresh;
    }
    m_launcher.launchTool(kTool, arguments(mode, destination, path));
}

} // namespace tobrin

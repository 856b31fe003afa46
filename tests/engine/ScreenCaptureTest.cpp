/*
 * Checks which arguments the screen capture tool is started with and how the image files are
 * named. Requests go from the capture object through the script launcher to the simulated
 * scheduler and process list, so a started tool appears only after the due work has run; the
 * fixture's helpers do that before they read. File names come from a clock set by the test, and
 * numbers are added when a name is already taken. The capture object remembers the names it has
 * handed out, which is why some tests reuse one and another builds a new one for each case.
 */
#include "Tobrin/engine/ScreenCapture.h"

#include "Tobrin/engine/ScriptLauncher.h"
#include "Tobrin/engine/TestEnvironment.h"
#include "Tobrin/platform/sim/SimSystem.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tobrin::ScreenCapture;
using tobrin::ScreenCaptureDestination;
using tobrin::ScreenCaptureMode;

namespace {

// A wall clock the test sets in local time, as the user reads it.
class LocalClock : public tobrin::Clock {
public:
    // Handed out in UTC although it is set in local time, so the code that builds file names has
    // to convert it back. On a machine outside UTC, a missing conversion would give a wrong hour.
    QDateTime wallTime() const override { return m_now.toUTC(); }
    double uptime() const override { return 0.0; }
    void setLocal(QDate date, QTime time) { m_now = QDateTime(date, time, Qt::LocalTime); }

private:
    // The starting moment is the one written in kFirst, 13:05:09 on 2024-05-01, so tests that
    // leave the clock alone can expect that name.
    QDateTime m_now { QDate(2024, 5, 1), QTime(13, 5, 9), Qt::LocalTime };
};

const QString kTool = u"/usr/sbin/screencapture"_s;
const QString kDesktop = u"/Users/user/Desktop"_s;
const QString kFirst = kDesktop + u"/Screen Shot 2024-05-01 at 13.05.09.png"_s;

class ScreenCaptureTest : public ::testing::Test {
protected:
    // The arguments of each capture started so far.
    QList<QStringList> started()
    {
        // Starts are queued, so the due work has to run before the list of calls is complete.
        sys.scheduler.runDue();
        QList<QStringList> out;
        for (const auto &call : sys.processes.calls()) {
            // Each reading of the list also checks that the right tool was started, detached and
            // off the main thread, so tests that use this helper need not repeat it.
            EXPECT_EQ(call.executablePath, kTool);
            EXPECT_TRUE(call.detached);
            EXPECT_TRUE(call.offMainThread);
            out.append(call.arguments);
        }
        return out;
    }
    // The path is the last argument, after any flags. For a capture to the clipboard this would
    // return a flag instead, so use it for file captures. The index counts captures of both kinds
    // from zero, and one past the end gives an empty string, which fails the comparison instead of
    // reading out of range.
    QString capturedPath(qsizetype i)
    {
        const QList<QStringList> all = started();
        return i < all.size() ? all[i].constLast() : QString();
    }

    // The order of these members matters: the environment is built from the system, the launcher
    // from both, and the capture from the launcher and the clock.
    tobrin::sim::SimSystem sys;
    LocalClock clock;
    tobrin::TestEnvironment environment { sys.processInfo };
    tobrin::ScriptLauncher launcher { environment, sys.scheduler, sys.scripts, sys.processes };
    ScreenCapture capture { environment, launcher, sys.userFolders, clock };
};

} // namespace

TEST_F(ScreenCaptureTest, ArgumentsFollowModeAndDestination)
{
    // Flags come in a fixed order, destination before mode: a window to the clipboard is "-c",
    // "-w". A file capture has no destination flag and ends with the path, and a full screen adds
    // no mode flag.
    const struct {
        ScreenCaptureMode mode;
        ScreenCaptureDestination destination;
        QStringList expected;
    } cases[] = {
        { ScreenCaptureMode::screen, ScreenCaptureDestination::clipboard, { u"-c"_s } },
        { ScreenCaptureMode::window, ScreenCaptureDestination::clipboard, { u"-c"_s, u"-w"_s } },
        { ScreenCaptureMode::region, ScreenCaptureDestination::clipboard, { u"-c"_s, u"-i"_s } },
        { ScreenCaptureMode::screen, ScreenCaptureDestination::file, { kFirst } },
        { ScreenCaptureMode::window, ScreenCaptureDestination::file, { u"-w"_s, kFirst } },
        { ScreenCaptureMode::region, ScreenCaptureDestination::file, { u"-i"_s, kFirst } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString(tobrin::rawValue(c.mode) + u" to "_s + tobrin::rawValue(c.destination)).toStdString());
        // Each case gets its own system and capture object because the three file cases share one
        // second. With a shared object the second of them would be given the name ending in "(2)"
        // instead of kFirst.
        tobrin::sim::SimSystem fresh;
        tobrin::ScriptLauncher freshLauncher { environment, fresh.scheduler, fresh.scripts, fresh.processes };
        ScreenCapture freshCapture { environment, freshLauncher, fresh.userFolders, clock };
        freshCapture.executeScreenCapture(c.mode, c.destination);
        fresh.scheduler.runDue();
        // Stops the test here on a wrong count, since the next lines read the first call.
        ASSERT_EQ(fresh.processes.calls().size(), 1);
        EXPECT_EQ(fresh.processes.calls()[0].executablePath, kTool);
        EXPECT_EQ(fresh.processes.calls()[0].arguments, c.expected);
    }
}

TEST_F(ScreenCaptureTest, FileNameUsesA24HourClockFullStopsAndAt)
{
    // The cases cover an afternoon hour, the last second of a year, midnight written as 00 and
    // single digits padded with zeros. Milliseconds are cut off, not rounded: 9:04:03.999 stays
    // 09.04.03.
    const struct {
        QDate date;
        QTime time;
        const char *expected;
    } cases[] = {
        { QDate(2024, 5, 1), QTime(13, 5, 9), "Screen Shot 2024-05-01 at 13.05.09.png" },
        { QDate(2024, 12, 31), QTime(23, 59, 59), "Screen Shot 2024-12-31 at 23.59.59.png" },
        { QDate(2025, 1, 2), QTime(0, 0, 0), "Screen Shot 2025-01-02 at 00.00.00.png" },
        { QDate(2025, 7, 4), QTime(9, 4, 3, 999), "Screen Shot 2025-07-04 at 09.04.03.png" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        clock.setLocal(c.date, c.time);
        capture.executeScreenCapture(ScreenCaptureMode::screen, ScreenCaptureDestination::file);
        // The calls pile up over the loop, so the newest is read. The moments all differ, so no
        // name gets a number.
        EXPECT_EQ(started().constLast(), QStringList { kDesktop + u'/' + QString::fromUtf8(c.expected) });
    }
}

// A capture never replaces an earlier one: a name held by a file on the Desktop, or handed to a capture of the
// same second whose file may not be written yet, gets the next free number.
TEST_F(ScreenCaptureTest, TakenNamesGetANumberInsteadOfBeingOverwritten)
{
    // No file is added between these two requests, so the second can learn that the name is taken
    // only from what the capture object remembers.
    capture.executeScreenCapture(ScreenCaptureMode::region, ScreenCaptureDestination::file);
    capture.executeScreenCapture(ScreenCaptureMode::region, ScreenCaptureDestination::file);
    EXPECT_EQ(capturedPath(0), kFirst);
    EXPECT_EQ(capturedPath(1), kDesktop + u"/Screen Shot 2024-05-01 at 13.05.09 (2).png"_s);

    // An earlier run left files of a later second; the numbers skip every name that is taken.
    clock.setLocal(QDate(2024, 5, 1), QTime(13, 5, 10));
    sys.userFolders.addFile(kDesktop + u"/Screen Shot 2024-05-01 at 13.05.10.png"_s);
    sys.userFolders.addFile(kDesktop + u"/Screen Shot 2024-05-01 at 13.05.10 (2).png"_s);
    // The plain name and "(2)" both exist on the Desktop, so the search goes on to "(3)".
    capture.executeScreenCapture(ScreenCaptureMode::screen, ScreenCaptureDestination::file);
    EXPECT_EQ(capturedPath(2), kDesktop + u"/Screen Shot 2024-05-01 at 13.05.10 (3).png"_s);

    // A free name in a new second is used as it is.
    clock.setLocal(QDate(2024, 5, 1), QTime(13, 5, 11));
    capture.executeScreenCapture(ScreenCaptureMode::window, ScreenCaptureDestination::file);
    EXPECT_EQ(capturedPath(3), kDesktop + u"/Screen Shot 2024-05-01 at 13.05.11.png"_s);
}

TEST_F(ScreenCaptureTest, ClipboardCapturesNeverTakeAName)
{
    capture.executeScreenCapture(ScreenCaptureMode::region, ScreenCaptureDestination::clipboard);
    capture.executeScreenCapture(ScreenCaptureMode::region, ScreenCaptureDestination::file);
    // Index 1 is the file capture, as the clipboard capture was started first. Had that one
    // reserved a name, this one would end in "(2)".
    EXPECT_EQ(capturedPath(1), kFirst);
}

TEST_F(ScreenCaptureTest, UnknownDesktopStopsOnlyCapturesToAFile)
{
    sys.userFolders.setDesktop(std::nullopt);
    capture.executeScreenCapture(ScreenCaptureMode::screen, ScreenCaptureDestination::file);
    capture.executeScreenCapture(ScreenCaptureMode::screen, ScreenCaptureDestination::clipboard);
    // The file capture was requested first and left no call, and the clipboard capture after it
    // still ran.
    EXPECT_EQ(started(), (QList<QStringList> { { u"-c"_s } }));
}

TEST_F(ScreenCaptureTest, InATestRunNoToolIsStarted)
{
    environment.setSuppressSystemPowerCommandsForTesting(true);
    for (const ScreenCaptureMode mode : tobrin::allCases<ScreenCaptureMode>()) {
        for (const ScreenCaptureDestination destination : tobrin::allCases<ScreenCaptureDestination>())
            capture.executeScreenCapture(mode, destination);
    }
    // Has to be checked before started(), which runs the queue and would leave nothing pending to
    // find.
    EXPECT_EQ(sys.scheduler.pendingCount(), 0u);
    EXPECT_TRUE(started().isEmpty());
}

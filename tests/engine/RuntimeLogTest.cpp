#include "Tobrin/engine/RuntimeLog.h"

#include "KeyPathWorld.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using tobrin::RuntimeLog;
using tobrin::sim::SimSystem;

namespace {

QByteArray logFile(SimSystem &sys)
{
    sys.scheduler.runDue(); // the log queue
    return sys.dataFolder.bytesOf(RuntimeLog::fileName).value_or(QByteArray("<missing>"));
}

} // namespace

TEST(RuntimeLog, AppendsStampedLinesInCallOrder)
{
    SimSystem sys;
    RuntimeLog log(sys.clock, sys.scheduler, sys.dataFolder);
    EXPECT_TRUE(QDir(sys.dataFolder.path()).exists()); // the folder is made with the log
    sys.scheduler.advanceTo(1.7);
    log.write(QStringLiteral("[Tobrin] Initializing EventTapManager..."));
    log.write(QStringLiteral("two\nlines"));
    // Nothing is written until the log queue runs; each line keeps the time of its call.
    EXPECT_FALSE(sys.dataFolder.exists(RuntimeLog::fileName));
    sys.scheduler.advanceTo(65.0);
    log.write(QStringLiteral("later"));
    EXPECT_EQ(logFile(sys),
        QByteArray("[2026-01-01T09:00:01Z] [Tobrin] Initializing EventTapManager...\n"
                   "[2026-01-01T09:00:01Z] two\nlines\n"
                   "[2026-01-01T09:01:05Z] later\n"));
    EXPECT_EQ(QFile::permissions(sys.dataFolder.filePath(RuntimeLog::fileName))
            & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
        QFileDevice::Permissions {});
}

TEST(RuntimeLog, AppendsToAnExistingFileAndStartsAnewWhenItWasRemoved)
{
    SimSystem sys;
    ASSERT_TRUE(sys.dataFolder.writeAtomically(RuntimeLog::fileName, "earlier run\n"));
    RuntimeLog log(sys.clock, sys.scheduler, sys.dataFolder);
    log.write(QStringLiteral("one"));
    EXPECT_EQ(logFile(sys), QByteArray("earlier run\n[2026-01-01T09:00:00Z] one\n"));
    sys.dataFolder.remove(RuntimeLog::fileName);
    log.write(QStringLiteral("two"));
    EXPECT_EQ(logFile(sys), QByteArray("[2026-01-01T09:00:00Z] two\n"));
}

TEST(RuntimeLog, NeverReplacesAFileItCannotOpen)
{
    SimSystem sys;
    RuntimeLog log(sys.clock, sys.scheduler, sys.dataFolder);
    // Something that exists under the name and cannot be opened for writing, even by the superuser.
    ASSERT_TRUE(QDir(sys.dataFolder.path()).mkdir(RuntimeLog::fileName));
    log.write(QStringLiteral("lost"));
    sys.scheduler.runDue();
    EXPECT_TRUE(QFileInfo(sys.dataFolder.filePath(RuntimeLog::fileName)).isDir());
    // Failed writes are silent and the next line tries again.
    sys.dataFolder.setWritesFail(true);
    log.write(QStringLiteral("lost too"));
    sys.scheduler.runDue();
    sys.dataFolder.setWritesFail(false);
    ASSERT_TRUE(QDir(sys.dataFolder.path()).rmdir(RuntimeLog::fileName));
    log.write(QStringLiteral("kept"));
    EXPECT_EQ(logFile(sys), QByteArray("[2026-01-01T09:00:00Z] kept\n"));
}

TEST(RuntimeLog, TheManagerLogsAcceptedPressesToTheFile)
{
    keypath::KeyPathWorld w;
    w.bind(tobrin::FKey::capsLock);
    w.at(2.0);
    w.send(tobrin::InputRoad::sessionTap, keypath::ev::flagsChanged(keypath::code::capsLock, 0));
    w.log.write(QStringLiteral("[Tobrin] Event tap stopped."));
    EXPECT_EQ(logFile(w.sys),
        QByteArray("[2026-01-01T09:00:02Z] [EventTap-Flags] Intercepted Physical CapsLock -> "
                   "Executing: Finder\n[2026-01-01T09:00:02Z] [Tobrin] Event tap stopped.\n"));
}

TEST(RuntimeLog, StampsTheTimeInUtcToTheSecond)
{
    SimSystem sys;
    QList<QDateTime> times { QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC),
        QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC),
        QDateTime(QDate(2024, 2, 29), QTime(12, 34, 56, 500), Qt::UTC),
        QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC), QDateTime(QDate(2100, 3, 1), QTime(7, 8, 9), Qt::UTC),
        QDateTime(QDate(2026, 6, 1), QTime(2, 0), Qt::OffsetFromUTC, 7200) };
    // And a spread of moments over two centuries.
    for (qint64 s = 0; s < 6'400'000'000; s += 97'654'321)
        times.append(QDateTime::fromSecsSinceEpoch(s, Qt::UTC));
    for (const QDateTime &time : std::as_const(times)) {
        SCOPED_TRACE(time.toString(Qt::ISODateWithMs).toStdString());
        tobrin::sim::SimClock clock(time);
        tobrin::sim::SimScheduler scheduler(clock);
        RuntimeLog log(clock, scheduler, sys.dataFolder);
        sys.dataFolder.remove(RuntimeLog::fileName);
        log.write(QStringLiteral("x"));
        scheduler.runDue();
        const QString expected = u'[' + time.toUTC().toString(Qt::ISODate) + QStringLiteral("] x\n");
        EXPECT_EQ(sys.dataFolder.bytesOf(RuntimeLog::fileName).value_or(QByteArray()), expected.toUtf8());
    }
}

// The lines of one turn are appended together on the next, in call order, with no timer; what is still gathered
// when the log goes is written then.
TEST(RuntimeLog, TheLinesOfATurnAreAppendedTogetherOnTheNext)
{
    SimSystem sys;
    {
        RuntimeLog log(sys.clock, sys.scheduler, sys.dataFolder);
        log.write(QStringLiteral("one"));
        log.writeLater([] { return QStringLiteral("two"); });
        EXPECT_FALSE(sys.dataFolder.exists(RuntimeLog::fileName));
        sys.scheduler.runDue();
        EXPECT_EQ(sys.dataFolder.appends(RuntimeLog::fileName), 1);
        EXPECT_EQ(logFile(sys), QByteArray("[2026-01-01T09:00:00Z] one\n[2026-01-01T09:00:00Z] two\n"));
        log.write(QStringLiteral("last"));
    }
    EXPECT_EQ(sys.dataFolder.bytesOf(RuntimeLog::fileName).value_or(QByteArray()),
        QByteArray("[2026-01-01T09:00:00Z] one\n[2026-01-01T09:00:00Z] two\n[2026-01-01T09:00:00Z] last\n"));
}

// A line made later keeps its place among the lines and the time of its call. It is made on the next turn, before
// a later line, or when the log goes.
TEST(RuntimeLog, ALineMadeLaterKeepsItsPlaceAndItsTime)
{
    SimSystem sys;
    {
        // Declared before the log: a log that goes still makes and reports its waiting lines.
        QStringList seen;
        int made = 0;
        RuntimeLog log(sys.clock, sys.scheduler, sys.dataFolder);
        log.setObserver([&seen](const QString &message) { seen.append(message); });
        const auto later = [&made] { return QStringLiteral("press %1").arg(++made); };
        const double start = sys.clock.virtualTime();
        log.writeLater(later);
        EXPECT_EQ(made, 0);
        sys.scheduler.advanceTo(start + 1);
        EXPECT_EQ(seen, QStringList { QStringLiteral("press 1") });
        log.writeLater(later);
        log.write(QStringLiteral("after the press"));
        EXPECT_EQ(seen.mid(1), (QStringList { QStringLiteral("press 2"), QStringLiteral("after the press") }));
        sys.scheduler.advanceTo(start + 2);
        log.writeLater([] { return QStringLiteral("just before the quit"); });
    }
    EXPECT_EQ(sys.dataFolder.bytesOf(RuntimeLog::fileName).value_or(QByteArray()),
        QByteArray("[2026-01-01T09:00:00Z] press 1\n[2026-01-01T09:00:01Z] press 2\n"
                   "[2026-01-01T09:00:01Z] after the press\n[2026-01-01T09:00:02Z] just before the quit\n"));
}

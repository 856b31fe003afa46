#include "Tobrin/platform/BackgroundWriter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace tobrin {
namespace {

// A disk that notes every write and can be held at the start of its next write until let go.
class RecordingDisk {
public:
    BackgroundWriter::WriteFunction function()
    {
        return [this](const QString &name, const QByteArray &bytes) {
            std::unique_lock lock(m_mutex);
            m_writes.emplace_back(name, bytes);
            m_entered = true;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return !m_held; });
            return m_failing.contains(name) ? WriteResult { u"No space left on device"_s } : WriteResult {};
        };
    }
    void hold()
    {
        const std::lock_guard lock(m_mutex);
        m_held = true;
        m_entered = false;
    }
    // Waits until a write is held.
    void waitForHeldWrite()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_entered; });
    }
    void letGo()
    {
        const std::lock_guard lock(m_mutex);
        m_held = false;
        m_changed.notify_all();
    }
    void failFor(const QString &name)
    {
        const std::lock_guard lock(m_mutex);
        m_failing.append(name);
    }
    std::vector<std::pair<QString, QByteArray>> writes()
    {
        const std::lock_guard lock(m_mutex);
        return m_writes;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    bool m_entered = false;
    QStringList m_failing;
    std::vector<std::pair<QString, QByteArray>> m_writes;
};

using Writes = std::vector<std::pair<QString, QByteArray>>;

// While a file is being written, ten more saves of it and one of another file arrive: the file is written once
// more, with the newest bytes, still before the other file that was asked for after it.
TEST(BackgroundWriter, ABurstOfSavesWritesTheNewestBytesOnceInTheOrderAsked)
{
    RecordingDisk disk;
    QObject context;
    BackgroundWriter writer(disk.function());
    disk.hold();
    writer.write(u"usage"_s, "0", {}, &context, {});
    disk.waitForHeldWrite();
    for (int i = 1; i <= 10; ++i) {
        writer.write(u"mappings"_s, QByteArray::number(i), {}, &context, {});
        if (i == 5)
            writer.write(u"other"_s, "x", {}, &context, {});
    }
    disk.letGo();
    writer.flush();
    EXPECT_EQ(disk.writes(), (Writes { { u"usage"_s, "0" }, { u"mappings"_s, "10" }, { u"other"_s, "x" } }));
}

// Content made by a function is made on the writer's thread when its write begins, so a write waiting behind
// another one holds what the maker gives then, and the copies get those same bytes.
TEST(BackgroundWriter, MadeContentIsMadeOnTheWriterThreadWhenItsWriteBegins)
{
    RecordingDisk disk;
    QObject context;
    BackgroundWriter writer(disk.function());
    std::mutex stateMutex;
    QByteArray state = "first";
    std::vector<std::thread::id> makers;
    disk.hold();
    writer.write(u"usage"_s, "0", {}, &context, {});
    disk.waitForHeldWrite();
    writer.write(u"mappings"_s, FileContent([&] {
        const std::lock_guard lock(stateMutex);
        makers.push_back(std::this_thread::get_id());
        return state;
    }),
        { u"backup"_s }, &context, {});
    {
        const std::lock_guard lock(stateMutex);
        state = "newest";
    }
    disk.letGo();
    writer.flush();
    EXPECT_EQ(disk.writes(), (Writes { { u"usage"_s, "0" }, { u"mappings"_s, "newest" }, { u"backup"_s, "newest" } }));
    ASSERT_EQ(makers.size(), 1U);
    EXPECT_NE(makers.front(), std::this_thread::get_id());
}

// The outcome reaches the report on the thread that made the writer, through its event loop; the copies follow
// a written file and are skipped after a failed one.
TEST(BackgroundWriter, ReportsOnItsOwnThreadAndCopiesOnlyAWrittenFile)
{
    struct Row {
        bool fails;
        Writes expected;
    };
    const Row rows[] = {
        { false, { { u"mappings"_s, "new" }, { u"backup"_s, "new" } } },
        { true, { { u"mappings"_s, "new" } } },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.fails);
        RecordingDisk disk;
        if (row.fails)
            disk.failFor(u"mappings"_s);
        QObject context;
        BackgroundWriter writer(disk.function());
        std::optional<WriteResult> reported;
        std::thread::id reportThread;
        writer.write(u"mappings"_s, "new", { u"backup"_s }, &context, [&](const WriteResult &result) {
            reported = result;
            reportThread = std::this_thread::get_id();
        });
        const QDeadlineTimer deadline(10s);
        while (!reported && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_TRUE(reported);
        EXPECT_EQ(reportThread, std::this_thread::get_id());
        EXPECT_EQ(reported->error, row.fails ? u"No space left on device"_s : QString());
        EXPECT_EQ(disk.writes(), row.expected);
    }
}

// A write asked for without a report of success tells only a failure: a file saved at every press does not wake
// the writer's owner when it went well.
TEST(BackgroundWriter, ASuccessIsToldOnlyWhenAskedFor)
{
    RecordingDisk disk;
    disk.failFor(u"failing"_s);
    QObject context;
    BackgroundWriter writer(disk.function());
    QStringList told;
    const auto noting = [&told](const QString &name) {
        return [&told, name](const WriteResult &result) { told.append(name + (result ? u" ok"_s : u" failed"_s)); };
    };
    writer.write(u"quiet"_s, "q", {}, &context, noting(u"quiet"_s), 0ms, false);
    writer.write(u"failing"_s, "f", {}, &context, noting(u"failing"_s), 0ms, false);
    writer.write(u"told"_s, "t", {}, &context, noting(u"told"_s), 0ms, true);
    writer.flush();
    EXPECT_EQ(told, (QStringList { u"failing failed"_s, u"told ok"_s }));
    EXPECT_EQ(disk.writes().size(), 3U);
}

// A task runs on the writer's thread in its place among the writes, and a flush waits for it as for a write.
TEST(BackgroundWriter, ATaskRunsInOrderAmongTheWritesAndIsFlushed)
{
    RecordingDisk disk;
    QObject context;
    BackgroundWriter writer(disk.function());
    std::vector<std::size_t> writesSeenByTask;
    std::thread::id taskThread;
    writer.write(u"first"_s, "1", {}, &context, {}, 0ms);
    writer.perform([&] {
        writesSeenByTask.push_back(disk.writes().size());
        taskThread = std::this_thread::get_id();
    });
    writer.write(u"second"_s, "2", {}, &context, {}, 0ms);
    writer.flush();
    EXPECT_EQ(writesSeenByTask, std::vector<std::size_t> { 1 });
    EXPECT_NE(taskThread, std::this_thread::get_id());
    EXPECT_EQ(disk.writes().size(), 2U);
}

// Asked for within a turn of the running loop (a key press's count, then its log line), requests wake the writer
// once that turn is over, so that they cost it one wake-up; they are still written without a flush.
TEST(BackgroundWriter, TheRequestsOfATurnWakeTheWriterOnceItEnds)
{
    RecordingDisk disk;
    QObject context;
    BackgroundWriter writer(disk.function());
    // The writer has begun and waits for work.
    writer.write(u"warm"_s, "0", {}, &context, {}, 0ms);
    writer.flush();
    QEventLoop loop;
    std::size_t writesDuringTurn = 0;
    std::atomic<bool> taskRan = false;
    QTimer::singleShot(0, &loop, [&] {
        writer.write(u"usage"_s, "1", {}, &context, {}, 0ms);
        writer.perform([&] {
            taskRan = true;
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        std::this_thread::sleep_for(50ms);
        writesDuringTurn = disk.writes().size();
    });
    QTimer::singleShot(10s, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(writesDuringTurn, 1U) << "the writer woke before the turn ended";
    EXPECT_TRUE(taskRan);
    EXPECT_EQ(disk.writes(), (Writes { { u"warm"_s, "0" }, { u"usage"_s, "1" } }));
}

// A file asked to wait longer gathers its saves: it is written once, with the newest bytes, while a file asked for
// after it is written without waiting; a flush writes the gathered one at once.
TEST(BackgroundWriter, AGatheredFileIsWrittenOnceAndLetsLaterFilesPass)
{
    RecordingDisk disk;
    QObject context;
    BackgroundWriter writer(disk.function());
    for (int i = 1; i <= 10; ++i)
        writer.write(u"usage"_s, QByteArray::number(i), {}, &context, {}, 1h);
    writer.write(u"settings"_s, "s", {}, &context, {});
    const QDeadlineTimer deadline(10s);
    while (disk.writes().empty() && !deadline.hasExpired())
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(disk.writes(), (Writes { { u"settings"_s, "s" } }));
    writer.flush();
    EXPECT_EQ(disk.writes(), (Writes { { u"settings"_s, "s" }, { u"usage"_s, "10" } }));
}

// A reader of one file waits for that file's write (or a copy's) alone: a held write of another file, or one
// gathered for an hour, does not hold it up; one of its own begins at once.
TEST(BackgroundWriter, AFileIsFlushedWithoutWaitingForTheOthers)
{
    RecordingDisk disk;
    QObject context;
    BackgroundWriter writer(disk.function());
    writer.write(u"usage"_s, "1", {}, &context, {}, 1h);
    writer.write(u"mappings"_s, "m", { u"mappings.backup"_s }, &context, {}, 1h);
    writer.flush(u"mappings.backup"_s);
    EXPECT_EQ(disk.writes(), (Writes { { u"mappings"_s, "m" }, { u"mappings.backup"_s, "m" } }));

    disk.hold();
    writer.write(u"clipboard"_s, "c", {}, &context, {});
    disk.waitForHeldWrite();
    writer.flush(u"settings"_s);
    writer.flush(u"mappings"_s);
    disk.letGo();
    writer.flush(u"clipboard"_s);
    EXPECT_EQ(
        disk.writes(), (Writes { { u"mappings"_s, "m" }, { u"mappings.backup"_s, "m" }, { u"clipboard"_s, "c" } }));
    writer.flush();
    EXPECT_EQ(disk.writes().back(), (std::pair { u"usage"_s, QByteArray("1") }));
}

// Going away finishes the writes still waiting out their delay; a report whose context went first never runs.
TEST(BackgroundWriter, GoingAwayWritesEverythingAskedFor)
{
    RecordingDisk disk;
    int reports = 0;
    {
        QObject staying;
        BackgroundWriter writer(disk.function(), 1h);
        {
            QObject leaving;
            writer.write(u"usage"_s, "1", {}, &leaving, [&](const WriteResult &) { ++reports; });
        }
        writer.write(u"mappings"_s, "2", {}, &staying, [&](const WriteResult &) { reports += 10; });
    }
    EXPECT_EQ(disk.writes(), (Writes { { u"usage"_s, "1" }, { u"mappings"_s, "2" } }));
    EXPECT_EQ(reports, 10);
}

} // namespace
} // namespace tobrin

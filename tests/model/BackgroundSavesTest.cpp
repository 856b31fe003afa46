#include "ProfileStoreFixture.h"

#include <QDeadlineTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <thread>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using namespace tobrin;
using tobrin::test::configured;
using tobrin::test::ProfileStoreFixture;

namespace {

// The file as the disk holds it now, without waiting for writes still on their way.
QByteArray onDisk(const DataFolder &folder, const QString &name)
{
    QFile file(folder.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Saves go through the folder's writer thread, as on the desktop.
struct BackgroundSaves : ProfileStoreFixture, ::testing::Test {
    BackgroundSaves() { sys.dataFolder.setWritesInBackground(true); }
    const QString usageName = ActionUsageTracker::usageFileName.toString();
};

// On a slow disk ten quick edits all return before anything is written, and the mappings file is written at most
// twice (the first write may begin before the burst ends), ending with the last edit, and its backup beside it.
TEST_F(BackgroundSaves, ABurstOfEditsOnASlowDiskWaitsForNoWriteAndWritesAtMostTwice)
{
    build();
    sys.dataFolder.flushWrites();
    const int begunBefore = sys.dataFolder.writesBegun(mappingsName);
    const int finishedBefore = sys.dataFolder.writesFinished(mappingsName);
    sys.dataFolder.setWriteDelay(300ms);
    for (int i = 0; i < 10; ++i)
        store->setConfig(configured(KeyAction::textSnippet, u"edit %1"_s.arg(i)), FKey::f5);
    EXPECT_EQ(sys.dataFolder.writesFinished(mappingsName), finishedBefore);

    sys.dataFolder.flushWrites();
    const int writes = sys.dataFolder.writesBegun(mappingsName) - begunBefore;
    EXPECT_GE(writes, 1);
    EXPECT_LE(writes, 2);
    EXPECT_TRUE(onDisk(sys.dataFolder, mappingsName).contains("edit 9"));
    EXPECT_EQ(onDisk(sys.dataFolder, backupName), onDisk(sys.dataFolder, mappingsName));
}

// Each counted press is written at once, with no flush asked for: the file holds every count as it is made.
TEST_F(BackgroundSaves, EachCountedPressIsWrittenAtOnce)
{
    build();
    sys.dataFolder.flushWrites();
    const qint64 usesBefore = usage->useCount(KeyAction::lockScreen);
    for (int i = 1; i <= 3; ++i) {
        const int finishedBefore = sys.dataFolder.writesFinished(usageName);
        usage->recordUsage(KeyAction::lockScreen);
        const QDeadlineTimer deadline(5s);
        while (sys.dataFolder.writesFinished(usageName) == finishedBefore && !deadline.hasExpired())
            std::this_thread::sleep_for(1ms);
        ASSERT_GT(sys.dataFolder.writesFinished(usageName), finishedBefore);
        const QJsonObject counts = QJsonDocument::fromJson(onDisk(sys.dataFolder, usageName)).object();
        EXPECT_EQ(
            counts.value(rawValue(KeyAction::lockScreen)).toObject().value(u"useCount"_s).toInteger(), usesBefore + i);
    }
}

// Quitting right after an edit and a counted use leaves both on disk.
TEST_F(BackgroundSaves, QuittingRightAfterAnEditLeavesItOnDisk)
{
    build();
    store->setConfig(configured(KeyAction::textSnippet, u"the last edit"_s), FKey::f7);
    usage->recordUsage(KeyAction::lockScreen);
    const qint64 uses = usage->useCount(KeyAction::lockScreen);
    store.reset();
    usage.reset();

    EXPECT_TRUE(onDisk(sys.dataFolder, mappingsName).contains("the last edit"));
    const QJsonObject counts = QJsonDocument::fromJson(onDisk(sys.dataFolder, usageName)).object();
    EXPECT_EQ(counts.value(rawValue(KeyAction::lockScreen)).toObject().value(u"useCount"_s).toInteger(), uses);
}

// A save that fails on the writer thread keeps the old files and is told on the console.
TEST_F(BackgroundSaves, AFailedSaveKeepsTheOldFilesAndSaysSo)
{
    build();
    store->setConfig(configured(KeyAction::lockScreen), FKey::f5);
    sys.dataFolder.flushWrites();
    const QByteArray mappings = onDisk(sys.dataFolder, mappingsName);
    const QByteArray counts = onDisk(sys.dataFolder, usageName);
    sys.dataFolder.setWritesFail(true);
    store->setConfig(configured(KeyAction::calculator), FKey::f5);
    usage->recordUsage(KeyAction::calculator);
    store.reset();
    usage.reset();

    EXPECT_EQ(onDisk(sys.dataFolder, mappingsName), mappings);
    EXPECT_EQ(onDisk(sys.dataFolder, backupName), mappings);
    EXPECT_EQ(onDisk(sys.dataFolder, usageName), counts);
    EXPECT_TRUE(printed().contains(u"[Tobrin] Failed to save profile mappings: No space left on device"_s));
    EXPECT_TRUE(printed().contains(u"[Tobrin] Failed to save action usage records: No space left on device"_s));
}

} // namespace

#include "Tobrin/platform/desktop/QSettingsStore.h"
#include "Tobrin/platform/sim/SimSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using tobrin::sim::SimSystem;

TEST(DataFolder, WritesReplaceWholeFilesPrivately)
{
    SimSystem sys;
    auto &folder = sys.dataFolder;
    EXPECT_FALSE(folder.bytesOf(QStringLiteral("a.json")).has_value());
    ASSERT_TRUE(folder.writeAtomically(QStringLiteral("a.json"), "first, longer content"));
    ASSERT_TRUE(folder.writeAtomically(QStringLiteral("a.json"), "second"));
    EXPECT_EQ(folder.bytesOf(QStringLiteral("a.json")).value(), QByteArray("second"));
    EXPECT_EQ(QFile::permissions(folder.filePath(QStringLiteral("a.json")))
            & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
        QFileDevice::Permissions {});
}

TEST(DataFolder, AppendCreatesPrivatelyAndKeepsEarlierLines)
{
    SimSystem sys;
    auto &folder = sys.dataFolder;
    ASSERT_TRUE(folder.append(QStringLiteral("runtime.log"), "one\n"));
    ASSERT_TRUE(folder.append(QStringLiteral("runtime.log"), "two\n"));
    EXPECT_EQ(folder.bytesOf(QStringLiteral("runtime.log")).value(), QByteArray("one\ntwo\n"));
    EXPECT_EQ(QFile::permissions(folder.filePath(QStringLiteral("runtime.log"))) & QFileDevice::ReadOther,
        QFileDevice::Permissions {});

    // The folder removed meanwhile is made again; a file that cannot be opened is left as it is.
    ASSERT_TRUE(QDir(folder.path()).removeRecursively());
    ASSERT_TRUE(folder.append(QStringLiteral("runtime.log"), "three\n"));
    EXPECT_EQ(folder.bytesOf(QStringLiteral("runtime.log")).value(), QByteArray("three\n"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.log")));
    EXPECT_FALSE(folder.append(QStringLiteral("folder.log"), "four\n"));
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("folder.log"))).isDir());
}

TEST(DataFolder, FailedWriteLeavesTheOldFile)
{
    SimSystem sys;
    auto &folder = sys.dataFolder;
    ASSERT_TRUE(folder.writeAtomically(QStringLiteral("a.json"), "kept"));
    folder.setWritesFail(true);
    EXPECT_FALSE(folder.writeAtomically(QStringLiteral("a.json"), "lost"));
    EXPECT_EQ(folder.bytesOf(QStringLiteral("a.json")).value(), QByteArray("kept"));
}

TEST(SettingsStore, TypedReadsFallBackOnAbsentOrWrongValues)
{
    SimSystem sys;
    auto &s = sys.settings;
    s.setValue(QStringLiteral("b"), true);
    s.setValue(QStringLiteral("bs"), QStringLiteral("false"));
    s.setValue(QStringLiteral("n"), 42);
    s.setValue(QStringLiteral("text"), QStringLiteral("hello"));
    EXPECT_TRUE(s.boolValue(QStringLiteral("b"), false));
    EXPECT_FALSE(s.boolValue(QStringLiteral("bs"), true));
    EXPECT_TRUE(s.boolValue(QStringLiteral("absent"), true));
    EXPECT_TRUE(s.boolValue(QStringLiteral("text"), true));
    EXPECT_EQ(s.intValue(QStringLiteral("n"), 0), 42);
    EXPECT_EQ(s.intValue(QStringLiteral("text"), 7), 7);
    EXPECT_EQ(s.stringValue(QStringLiteral("n"), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(s.stringValue(QStringLiteral("text")), QStringLiteral("hello"));
}

TEST(QSettingsStore, PersistsToAPrivateFile)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/conf/settings.ini");
    {
        tobrin::desktop::QSettingsStore store(path);
        store.setValue(QStringLiteral("Tobrin_SoundEnabled"), false);
        store.setValue(QStringLiteral("Tobrin_Name"), QStringLiteral("x"));
        store.remove(QStringLiteral("Tobrin_Name"));
    }
    tobrin::desktop::QSettingsStore again(path);
    EXPECT_FALSE(again.boolValue(QStringLiteral("Tobrin_SoundEnabled"), true));
    EXPECT_FALSE(again.contains(QStringLiteral("Tobrin_Name")));
    EXPECT_EQ(
        QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions {});
}

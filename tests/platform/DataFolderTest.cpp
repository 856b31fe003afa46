#include "Tobrin/platform/desktop/QSettingsStore.h"
#include "Tobrin/platform/sim/SimSystem.h"
#include "common/OrdinaryUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sys/stat.h>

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

    // The open file is looked at before every line: one removed or replaced meanwhile gets none, the file at the
    // path gets the next line, and a folder removed meanwhile is made again. A file that cannot be opened is left
    // as it is.
    const QString log = folder.filePath(QStringLiteral("runtime.log"));
    ASSERT_TRUE(QFile::remove(log));
    ASSERT_TRUE(folder.append(QStringLiteral("runtime.log"), "after removal\n"));
    EXPECT_EQ(folder.bytesOf(QStringLiteral("runtime.log")).value(), QByteArray("after removal\n"));
    {
        QFile replacement(log + QStringLiteral(".new"));
        ASSERT_TRUE(replacement.open(QIODevice::WriteOnly));
        replacement.write("new\n");
    }
    ASSERT_EQ(
        std::rename(QFile::encodeName(log + QStringLiteral(".new")).constData(), QFile::encodeName(log).constData()),
        0);
    ASSERT_TRUE(folder.append(QStringLiteral("runtime.log"), "after replacement\n"));
    EXPECT_EQ(folder.bytesOf(QStringLiteral("runtime.log")).value(), QByteArray("new\nafter replacement\n"));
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

// What reading refused is never written through nor replaced while it stays so: a FIFO or device could swallow
// the program's bytes, and a file too large to read may be the user's own. Once it is gone the file is written.
TEST(DataFolder, ARefusedFileIsLeftAsItIsUntilItIsGone)
{
    struct Case {
        const char *name;
        std::function<void(const QString &)> make;
        bool readFirst; // a kind that is refused only by the limit a read gave
    };
    const std::vector<Case> cases {
        { "a FIFO", [](const QString &path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
            false },
        { "a link to a device",
            [](const QString &path) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), path)); }, false },
        { "a folder", [](const QString &path) { ASSERT_TRUE(QDir().mkdir(path)); }, false },
        { "a file over the limit",
            [](const QString &path) {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(QByteArray(11, 'u'));
            },
            true },
    };
    const QString name = QStringLiteral("a.json");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SimSystem sys;
        auto &folder = sys.dataFolder;
        ASSERT_TRUE(folder.ensureExists());
        const QString path = folder.filePath(name);
        c.make(path);
        const QFileInfo before(path);
        const tobrin::RegularFile::Read read = folder.read(name, 10);
        EXPECT_TRUE(read.isRefused());
        if (!c.readFirst) {
            // Another folder object that never read it refuses too.
            tobrin::DataFolder other(folder.path());
            EXPECT_FALSE(other.writeAtomically(name, "mine"));
        }
        const tobrin::WriteResult written = folder.writeAtomically(name, "mine");
        EXPECT_FALSE(written);
        EXPECT_EQ(written.error,
            path + QStringLiteral(" could not be read (") + read.refusal
                + QStringLiteral("); it is left as it is and changes wait until it can be read"));
        EXPECT_TRUE(written.heldBack);
        const QFileInfo after(path);
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        EXPECT_EQ(after.isFile(), before.isFile());
        EXPECT_EQ(after.size(), before.size());

        ASSERT_TRUE(before.isDir() ? QDir(path).removeRecursively() : QFile::remove(path));
        EXPECT_TRUE(folder.writeAtomically(name, "mine"));
        EXPECT_EQ(folder.bytesOf(name), QByteArray("mine"));
    }
}

// A file that exists but cannot be read is refused like one of the wrong kind, whether or not it was read first:
// neither a rename nor a write in place replaces it. Once it can be read it is still left as it is until it was
// read, as nobody knows what it holds; then it is written, with no copy of it kept.
TEST(DataFolder, AFileThatCannotBeReadIsNeverWrittenOver)
{
    tobrin::test::asOrdinaryUser([] {
        for (const bool readFirst : { true, false }) {
            SCOPED_TRACE(readFirst ? "read first" : "never read");
            const QTemporaryDir dir;
            tobrin::DataFolder folder(dir.path());
            const QString name = QStringLiteral("usage.json");
            folder.setWrittenAtEveryPress(name);
            const QString path = folder.filePath(name);
            {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("{\"theirs\": 1}");
            }
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
            if (readFirst) {
                const tobrin::RegularFile::Read read = folder.read(name, 4096);
                ASSERT_TRUE(read.isRefused());
                EXPECT_EQ(read.refusal, QStringLiteral("Permission denied"));
            }
            const tobrin::WriteResult written = folder.writeAtomically(name, "{}");
            EXPECT_FALSE(written);
            EXPECT_TRUE(written.heldBack);
            EXPECT_TRUE(written.error.contains(QStringLiteral("could not be read (Permission denied)")))
                << written.error.toStdString();
            EXPECT_TRUE(folder.isRefused(name));
            struct stat status { };
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
            EXPECT_EQ(status.st_mode & 07777, 0U);
            EXPECT_EQ(status.st_size, 13);

            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
            EXPECT_FALSE(folder.refusal(name, 4096).has_value());
            const tobrin::WriteResult unread = folder.writeAtomically(name, "{\"mine\": 2}");
            EXPECT_TRUE(unread.heldBack) << "written before anyone read it";
            EXPECT_EQ(folder.bytesOf(name), QByteArray("{\"theirs\": 1}"));
            const tobrin::RegularFile::Read read = folder.read(name, 4096);
            ASSERT_TRUE(read.isRead());
            EXPECT_EQ(folder.lastKnown(name), QByteArray("{\"theirs\": 1}"));
            ASSERT_TRUE(folder.writeAtomically(name, "{\"mine\": 2}"));
            // Written in place or replaced: either way it holds the new content, padded or not.
            EXPECT_EQ(folder.bytesOf(name).value_or(QByteArray()).trimmed(), QByteArray("{\"mine\": 2}"));
            EXPECT_TRUE(QDir(dir.path()).entryList({ QStringLiteral("usage.*-*.json") }, QDir::Files).isEmpty());
        }
    });
}

// The same content is kept under a dated name once, however often it is kept: a copy that holds its bytes is named
// instead. Other content, or a copy of another file, gets a copy of its own.
TEST(DataFolder, ADatedCopyIsWrittenOncePerContent)
{
    SimSystem sys;
    auto &folder = sys.dataFolder;
    ASSERT_TRUE(folder.ensureExists());
    const tobrin::DataFolder::DatedCopy first = folder.writeDatedCopy(QStringLiteral("a.json"), "damaged");
    ASSERT_TRUE(first.written);
    EXPECT_FALSE(first.earlier);
    const tobrin::DataFolder::DatedCopy again = folder.writeDatedCopy(QStringLiteral("a.json"), "damaged");
    EXPECT_TRUE(again.written);
    EXPECT_TRUE(again.earlier);
    EXPECT_EQ(again.name, first.name);
    const tobrin::DataFolder::DatedCopy other = folder.writeDatedCopy(QStringLiteral("a.json"), "damaged too");
    EXPECT_FALSE(other.earlier);
    EXPECT_NE(other.name, first.name);
    const tobrin::DataFolder::DatedCopy otherFile = folder.writeDatedCopy(QStringLiteral("b.json"), "damaged");
    EXPECT_FALSE(otherFile.earlier);
    EXPECT_TRUE(otherFile.name.startsWith(QStringLiteral("b.")));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 3);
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

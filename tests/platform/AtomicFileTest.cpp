#include "Tobrin/platform/AtomicFile.h"

#include "Tobrin/platform/desktop/QSettingsStore.h"
#include "Tobrin/platform/desktop/XdgAutostartLoginItems.h"
#include "common/WriteFailures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {
namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool touch(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

// A disk that fills up in the middle of the new file: the old file stays whole and the failure is told, for a
// short file (which Qt would otherwise only write out at commit) and for a long one.
TEST(AtomicFile, AWriteThatFailsPartWayKeepsTheOldFileAndSaysWhy)
{
    for (const qsizetype size : { qsizetype(100), qsizetype(100000) }) {
        SCOPED_TRACE(size);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"profiles_mappings.json"_s);
        ASSERT_TRUE(writeFileAtomically(path, "{\"old\": 1}"));
        desktop::XdgAutostartLoginItems entry(dir.filePath(u"autostart"_s), u"/usr/bin/tobrin"_s);
        ASSERT_EQ(entry.registerMainApp(), std::nullopt);
        const QByteArray oldEntry = readAll(entry.entryPath());

        WriteResult written;
        std::optional<QString> registered;
        {
            test::FileSizeLimit limit(8);
            written = writeFileAtomically(path, QByteArray(size, 'x'));
            registered = desktop::XdgAutostartLoginItems(dir.filePath(u"autostart"_s), u"/opt/moved/tobrin"_s)
                             .registerMainApp();
        }
        EXPECT_FALSE(written);
        EXPECT_FALSE(written.error.isEmpty());
        EXPECT_TRUE(registered.has_value());
        EXPECT_EQ(readAll(path), QByteArray("{\"old\": 1}"));
        EXPECT_EQ(readAll(entry.entryPath()), oldEntry);
        // No temporary file stays behind.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { u"profiles_mappings.json"_s });
        EXPECT_EQ(QDir(dir.filePath(u"autostart"_s)).entryList(QDir::Files), QStringList { u"tobrin.desktop"_s });
    }
}

TEST(AtomicFile, OnlyLeftoversOfInterruptedWritesOfTheFileGo)
{
    QTemporaryDir dir;
    const struct {
        const char *name;
        bool removed;
    } entries[] = {
        { "profiles_mappings.json.Ab3xYz", true },
        { "profiles_mappings.json.123456", true },
        { "profiles_mappings.json", false },
        { "profiles_mappings.json.bak", false },
        { "profiles_mappings.json.Ab3xY", false },
        { "profiles_mappings.json.Ab3xYz7", false },
        { "profiles_mappings.json.Ab-xYz", false },
        { "profiles_mappings.backup.json", false },
        { "profiles_mappings.2026-12-14-214358.json", false },
        { "other.json.Ab3xYz", false },
    };
    for (const auto &entry : entries)
        ASSERT_TRUE(touch(dir.filePath(QString::fromLatin1(entry.name))));
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"profiles_mappings.json.Folder"_s));

    EXPECT_EQ(removeInterruptedWrites(dir.filePath(u"profiles_mappings.json"_s)), 2);
    for (const auto &entry : entries) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(QFile::exists(dir.filePath(QString::fromLatin1(entry.name))), !entry.removed);
    }
    EXPECT_TRUE(QFileInfo(dir.filePath(u"profiles_mappings.json.Folder"_s)).isDir());
}

TEST(AtomicFile, TheAutostartEntryAndTheSettingsDropTheirLeftoversAtStart)
{
    QTemporaryDir dir;
    const QString autostart = dir.filePath(u"autostart"_s);
    ASSERT_TRUE(QDir().mkpath(autostart));
    for (const QString &name : { u"tobrin.desktop.Q1w2E3"_s, u"other.desktop.Q1w2E3"_s, u"settings.ini.Q1w2E3"_s }) {
        ASSERT_TRUE(touch((name.startsWith(u"settings") ? dir.path() : autostart) + u'/' + name));
    }
    desktop::XdgAutostartLoginItems entry(autostart, u"/usr/bin/tobrin"_s);
    desktop::QSettingsStore settings(dir.filePath(u"settings.ini"_s));
    EXPECT_FALSE(QFile::exists(autostart + u"/tobrin.desktop.Q1w2E3"_s));
    EXPECT_TRUE(QFile::exists(autostart + u"/other.desktop.Q1w2E3"_s));
    EXPECT_FALSE(QFile::exists(dir.filePath(u"settings.ini.Q1w2E3"_s)));
}

} // namespace
} // namespace tobrin

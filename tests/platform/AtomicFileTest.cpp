#include "Tobrin/platform/AtomicFile.h"

#include "Tobrin/platform/DataFolder.h"
#include "Tobrin/platform/desktop/QSettingsStore.h"
#include "Tobrin/platform/desktop/XdgAutostartLoginItems.h"
#include "common/WriteFailures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { u"profiles_mappings.json"_s });
        EXPECT_EQ(QDir(dir.filePath(u"autostart"_s)).entryList(QDir::Files | QDir::Hidden),
            QStringList { u"tobrin.desktop"_s });
    }
}

// Only what the program can prove it made goes; every name a person may have given a copy stays, and the
// leftovers of the previous naming are left alone rather than risk a person's file.
TEST(AtomicFile, OnlyProvenLeftoversOfInterruptedWritesOfTheFileGo)
{
    QTemporaryDir dir;
    const QString ours = temporaryFileNameFor(u"profiles_mappings.json"_s);
    QString forged = ours;
    forged[forged.size() - 1] = forged.back() == u'0' ? u'1' : u'0';
    const struct {
        QString name;
        bool removed;
    } entries[] = {
        { ours, true },
        // The saving file's own work file of that temporary name.
        { temporaryFileNameFor(u"profiles_mappings.json"_s) + u".Ab3xYz"_s, true },
        { forged, false },
        { temporaryFileNameFor(u"other.json"_s), false },
        { u"profiles_mappings.json"_s, false },
        { u"profiles_mappings.json.backup"_s, false },
        { u"profiles_mappings.json.before"_s, false },
        { u"profiles_mappings.json.old123"_s, false },
        { u"profiles_mappings.json.Ab3xYz"_s, false },
        { u"profiles_mappings.json.bak"_s, false },
        { u"profiles_mappings.backup.json"_s, false },
        { u"profiles_mappings.2026-12-14-214358.json"_s, false },
        { u".profiles_mappings.json.tobrin-partial-"_s, false },
    };
    for (const auto &entry : entries)
        ASSERT_TRUE(touch(dir.filePath(entry.name)));

    EXPECT_EQ(removeInterruptedWrites(dir.filePath(u"profiles_mappings.json"_s)), 2);
    for (const auto &entry : entries) {
        SCOPED_TRACE(entry.name.toStdString());
        EXPECT_EQ(QFile::exists(dir.filePath(entry.name)), !entry.removed);
    }
}

// A write goes through a temporary name of the proven kind, keeps the permissions the file had, and writes a
// link's target rather than replacing the link.
TEST(AtomicFile, AWriteKeepsTheFilesPermissionsAndItsLink)
{
    QTemporaryDir dir;
    const QString real = dir.filePath(u"real.json"_s);
    ASSERT_TRUE(writeFileAtomically(real, "old", QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_TRUE(QFile::link(real, dir.filePath(u"link.json"_s)));
    ASSERT_TRUE(writeFileAtomically(dir.filePath(u"link.json"_s), "new"));
    EXPECT_TRUE(QFileInfo(dir.filePath(u"link.json"_s)).isSymLink());
    EXPECT_EQ(readAll(real), QByteArray("new"));
    EXPECT_EQ(QFileInfo(real).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
        (QStringList { u"link.json"_s, u"real.json"_s }));
}

TEST(AtomicFile, TheAutostartEntryAndTheSettingsDropOnlyTheirOwnLeftoversAtStart)
{
    QTemporaryDir dir;
    const QString autostart = dir.filePath(u"autostart"_s);
    ASSERT_TRUE(QDir().mkpath(autostart));
    const QString entryTemporary = temporaryFileNameFor(u"tobrin.desktop"_s);
    const QString settingsTemporary = temporaryFileNameFor(u"settings.ini"_s);
    const QStringList kept { u"other.desktop.Q1w2E3"_s, u"tobrin.desktop.Q1w2E3"_s };
    const QStringList keptSettings { u"settings.ini.backup"_s, u"settings.ini.2024ab"_s };
    for (const QString &name : kept + QStringList { entryTemporary })
        ASSERT_TRUE(touch(autostart + u'/' + name));
    for (const QString &name : keptSettings + QStringList { settingsTemporary })
        ASSERT_TRUE(touch(dir.filePath(name)));
    desktop::XdgAutostartLoginItems entry(autostart, u"/usr/bin/tobrin"_s);
    desktop::QSettingsStore settings(dir.filePath(u"settings.ini"_s));
    EXPECT_FALSE(QFile::exists(autostart + u'/' + entryTemporary));
    EXPECT_FALSE(QFile::exists(dir.filePath(settingsTemporary)));
    for (const QString &name : kept)
        EXPECT_TRUE(QFile::exists(autostart + u'/' + name)) << name.toStdString();
    for (const QString &name : keptSettings)
        EXPECT_TRUE(QFile::exists(dir.filePath(name))) << name.toStdString();
}

// At start the data folder loses what interrupted writes of every file the program writes there left behind, the
// files it names itself (dated copies) included, and nothing else: a person's own copies stay.
TEST(AtomicFile, TheStartUpCleanUpCoversEveryFileOfTheDataFolder)
{
    QTemporaryDir dir;
    DataFolder folder(dir.path());
    const QStringList written { u"profiles_mappings.json"_s, u"profiles_mappings.backup.json"_s, u"action_usage.json"_s,
        u"clipboard_history.json"_s, u"scratchpad.txt"_s, u"runtime.log"_s,
        u"profiles_mappings.2026-01-01-090000.json"_s, u"clipboard_history.2026-01-01-090000-2.json"_s,
        u"x.tobrin-partial-y"_s };
    QStringList leftovers;
    for (const QString &name : written)
        leftovers << temporaryFileNameFor(name) << temporaryFileNameFor(name) + u".Ab3xYz"_s;
    // Another file's temporary under this file's name fails its check.
    QString borrowed = temporaryFileNameFor(u"scratchpad.txt"_s);
    borrowed.replace(u".scratchpad.txt."_s, u".clipboard_history.json."_s);
    QString forged = temporaryFileNameFor(u"clipboard_history.json"_s);
    forged[forged.size() - 1] = forged.back() == u'0' ? u'1' : u'0';
    const QStringList kept = written
        + QStringList { u"clipboard_history.json.bak"_s, u"scratchpad.txt~"_s, u".scratchpad.txt.swp"_s,
              u"scratchpad.txt.Q1w2E3"_s, u".clipboard_history.json.tobrin-partial-"_s, u".tobrin-partial-"_s,
              u"..tobrin-partial-0123456789ab-01234567"_s, borrowed, forged };
    for (const QString &name : leftovers + kept)
        ASSERT_TRUE(touch(dir.filePath(name))) << name.toStdString();
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"sub"_s));
    const QString nested = u"sub/"_s + temporaryFileNameFor(u"scratchpad.txt"_s);
    ASSERT_TRUE(touch(dir.filePath(nested)));

    folder.removeInterruptedWrites();
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    QStringList expected = kept;
    left.sort();
    expected.sort();
    EXPECT_EQ(left, expected);
    EXPECT_TRUE(QFile::exists(dir.filePath(nested)));
}

} // namespace
} // namespace tobrin

/*
 * Checks the desktop entry that starts the program at login, from the quoting of its Exec line to
 * the file's life on disk. Registering writes the text of entryText to entryPath, and status
 * compares what is there with what would be written now. That gives three states: no entry, a
 * differing entry that needs approval, and a matching one that is enabled. Each test that touches
 * the disk works in a temporary folder of its own.
 */
#include "Tobrin/platform/desktop/XdgAutostartLoginItems.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::desktop {
namespace {

// Gives empty bytes when the file cannot be opened, so a missing entry fails a comparison with the
// expected text.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(XdgAutostartLoginItems, ExecArgumentsAreQuotedAsDesktopEntriesRequire)
{
    struct Case {
        QString argument;
        QString exec;
    };
    // Two layers of escaping apply. A quote first gets a backslash for the quoted argument, and
    // that backslash is then doubled for the entry's string value, so the file holds two
    // backslashes before the quote. One backslash in the path becomes four by the same steps. A
    // percent sign is doubled but needs no quotes, and an empty argument becomes a pair of quotes
    // so that it is not lost.
    for (const Case &c : {
             Case { u"/usr/bin/tobrin"_s, u"/usr/bin/tobrin"_s },
             Case { u"/opt/My Apps/tobrin"_s, u"\"/opt/My Apps/tobrin\""_s },
             Case { u"/opt/a\"b/tobrin"_s, u"\"/opt/a\\\\\"b/tobrin\""_s },
             Case { u"/opt/$HOME/`id`/tobrin"_s, u"\"/opt/\\\\$HOME/\\\\`id\\\\`/tobrin\""_s },
             Case { u"/opt/back\\slash"_s, u"\"/opt/back\\\\\\\\slash\""_s },
             Case { u"/opt/100%/tobrin"_s, u"/opt/100%%/tobrin"_s },
             Case { u"/opt/semi;colon"_s, u"\"/opt/semi;colon\""_s },
             Case { u"/opt/new\nline"_s, u"\"/opt/new\\nline\""_s },
             Case { QString(), u"\"\""_s },
         }) {
        SCOPED_TRACE(c.argument.toStdString());
        EXPECT_EQ(XdgAutostartLoginItems::execArgument(c.argument), c.exec);
    }
}

TEST(XdgAutostartLoginItems, EntryStartsTheProgramAtLoginWithTheStartupArgument)
{
    const QString text = QString::fromUtf8(XdgAutostartLoginItems::entryText(u"/home/me/My Apps/tobrin"_s));
    EXPECT_TRUE(text.startsWith(u"[Desktop Entry]\n"_s));
    EXPECT_TRUE(text.contains(u"\nType=Application\n"_s));
    EXPECT_TRUE(text.contains(u"\nExec=\"/home/me/My Apps/tobrin\" --startup\n"_s));
    EXPECT_TRUE(text.contains(u"\nX-GNOME-Autostart-enabled=true\n"_s));
}

TEST(XdgAutostartLoginItems, RegisterWritesTheEntryAndUnregisterRemovesIt)
{
    QTemporaryDir config;
    const QString folder = config.filePath(u"autostart"_s); // made on demand
    XdgAutostartLoginItems items(folder, u"/usr/bin/tobrin"_s);
    EXPECT_EQ(items.status(), LoginItems::Status::notRegistered);
    EXPECT_EQ(items.unregisterMainApp(), std::nullopt); // nothing to remove is no failure

    // An empty optional means success; a failure carries a value.
    EXPECT_EQ(items.registerMainApp(), std::nullopt);
    EXPECT_EQ(items.entryPath(), folder + u"/tobrin.desktop"_s);
    EXPECT_EQ(readAll(items.entryPath()), XdgAutostartLoginItems::entryText(u"/usr/bin/tobrin"_s));
    EXPECT_EQ(items.status(), LoginItems::Status::enabled);

    EXPECT_EQ(items.unregisterMainApp(), std::nullopt);
    EXPECT_FALSE(QFile::exists(items.entryPath()));
    EXPECT_EQ(items.status(), LoginItems::Status::notRegistered);
}

TEST(XdgAutostartLoginItems, AnEntryThatIsNotOursAsWrittenIsWrittenAgain)
{
    QTemporaryDir config;
    XdgAutostartLoginItems moved(config.path(), u"/new/place/tobrin"_s);
    {
        // The inner scope closes the file, so its text is on disk before status reads it.
        QFile stale(moved.entryPath());
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write(XdgAutostartLoginItems::entryText(u"/old/place/tobrin"_s));
    }
    // An entry for another path exists but does not match, which is a different state from no
    // entry at all.
    EXPECT_EQ(moved.status(), LoginItems::Status::requiresApproval);
    EXPECT_EQ(moved.registerMainApp(), std::nullopt);
    EXPECT_EQ(moved.status(), LoginItems::Status::enabled);
}

TEST(XdgAutostartLoginItems, ARewriteGoesThroughALinkKeepsThePermissionsAndLeavesNothingBeside)
{
    QTemporaryDir config;
    // The real file lives in another folder and the autostart folder holds a link to it. A rewrite
    // that replaced the link itself would leave this file with the old text.
    const QString kept = config.filePath(u"dotfiles/tobrin.desktop"_s);
    ASSERT_TRUE(QDir().mkpath(config.filePath(u"dotfiles"_s)));
    {
        QFile stale(kept);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("[Desktop Entry]\nExec=/old/tobrin\n");
        // Narrower than usual defaults, so that a rewrite that made a new file with default
        // permissions would show in the check of the group and other bits below.
        ASSERT_TRUE(stale.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }
    const QString folder = config.filePath(u"autostart"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::link(kept, folder + u"/tobrin.desktop"_s));
    XdgAutostartLoginItems items(folder, u"/usr/bin/tobrin"_s);

    EXPECT_EQ(items.registerMainApp(), std::nullopt);
    EXPECT_TRUE(QFileInfo(items.entryPath()).isSymLink());
    EXPECT_EQ(readAll(kept), XdgAutostartLoginItems::entryText(u"/usr/bin/tobrin"_s));
    EXPECT_EQ(
        QFile::permissions(kept) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions {});
    EXPECT_EQ(items.status(), LoginItems::Status::enabled);
    // Hidden and system files are listed too, so that a leftover temporary file beside the entry
    // or beside its target is noticed.
    const auto all = QDir::Files | QDir::Hidden | QDir::System;
    EXPECT_EQ(QDir(folder).entryList(all), QStringList { u"tobrin.desktop"_s });
    EXPECT_EQ(QDir(config.filePath(u"dotfiles"_s)).entryList(all), QStringList { u"tobrin.desktop"_s });
    // The flush that follows on a worker finds the entry in place.
    QThreadPool::globalInstance()->waitForDone();
}

TEST(XdgAutostartLoginItems, FailureIsReportedNotHidden)
{
    QTemporaryDir config;
    // With a plain file at this path the folder cannot be made, so writing the entry has to fail.
    QFile blocker(config.filePath(u"autostart"_s)); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    XdgAutostartLoginItems items(blocker.fileName(), u"/usr/bin/tobrin"_s);
    EXPECT_TRUE(items.registerMainApp().has_value());
    EXPECT_NE(items.status(), LoginItems::Status::enabled);
}

} // namespace
} // namespace tobrin::desktop

/*
 * Pins down how .desktop files become installed applications, through the scan that fills a list,
 * the lookup of one id or many, and the launcher's own DesktopEntries. Each test lays out entry
 * files, in a temporary directory or a simulated tree, and compares what comes back. One rule ties
 * them together: folders are searched in order, the user's first, and the first entry of an id
 * that can be read decides it, even if the id is then not offered. The scan also drops entries
 * without a program to run, while a lookup by id still returns them.
 */
#include "Tobrin/platform/InstalledApplication.h"

#include "Tobrin/platform/desktop/DesktopEntries.h"
#include "Tobrin/platform/desktop/XdgApplicationFolders.h"
#include "Tobrin/platform/sim/SimApplicationFolders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {
namespace {

// A user folder and a system folder on the disk, filled by each case.
struct EntryFolders {
    // write() and link() do not create folders, so both are made here, before a case fills them.
    EntryFolders()
    {
        QDir().mkpath(user);
        QDir().mkpath(system);
    }
    static QByteArray entry(const QByteArray &name, const QByteArray &more = {})
    {
        // sh is present on a Unix system, so an entry passes the check for a program unless a case
        // breaks it. The extra lines follow Exec and so belong to the same group: entry("H",
        // "Hidden=true\n") is a complete entry that differs only in that key.
        return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=sh -c true\n" + more;
    }
    void write(const QString &folder, const QString &fileName, const QByteArray &bytes) const
    {
        QFile file(folder + u'/' + fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    void link(const QString &folder, const QString &fileName, const QString &target) const
    {
        // QFile::link takes the target first and makes a symbolic link without asking whether the
        // target exists, which the dangling and looping cases need.
        ASSERT_TRUE(QFile::link(target, folder + u'/' + fileName));
    }
    // The listed applications as "name id".
    QStringList listed() const
    {
        const desktop::XdgApplicationFolders folders({ system }, user, {});
        QStringList out;
        for (const InstalledApplication &app : scanInstalledApplications(folders))
            out.append(app.name + u' ' + app.bundleId);
        return out;
    }

    // Must stay declared ahead of user and system: members are initialised in this order, and both
    // paths are built from dir. Its destructor removes the whole tree.
    QTemporaryDir dir;
    QString user = dir.filePath(u"home/applications"_s);
    QString system = dir.filePath(u"usr/applications"_s);
};

// Only an entry a person can run is listed; a file that cannot be read as one is neither listed nor blocks the
// scan, and the user's own entry of an id decides that id under its own name.
TEST(InstalledApplications, ListOnlyEntriesAPersonCanRun)
{
    struct Case {
        const char *name;
        std::function<void(const EntryFolders &)> make;
        // Expected result in the form listed() gives, such as "Good good"; empty when the scan
        // must pass the files over.
        QStringList listed;
    };
    const QByteArray good = EntryFolders::entry("Good");
    const Case cases[] = {
        { "regular file", [&](const EntryFolders &f) { f.write(f.system, u"good.desktop"_s, good); },
            { u"Good good"_s } },
        { "link to a regular file",
            [&](const EntryFolders &f) {
                // real.data lacks the .desktop suffix, so it is not listed itself. The id comes
                // from the link's own name, good.desktop, not from the file it leads to.
                f.write(f.system, u"real.data"_s, good);
                f.link(f.system, u"good.desktop"_s, f.system + u"/real.data"_s);
            },
            { u"Good good"_s } },
        { "link to /dev/zero", [](const EntryFolders &f) { f.link(f.user, u"zero.desktop"_s, u"/dev/zero"_s); }, {} },
        { "link to a FIFO",
            [](const EntryFolders &f) {
                // Nobody opens the FIFO for writing, so a plain blocking open for reading would
                // never return.
                const QString fifo = f.dir.filePath(u"fifo"_s);
                ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
                f.link(f.user, u"fifo.desktop"_s, fifo);
            },
            {} },
        { "a FIFO itself",
            [](const EntryFolders &f) {
                ASSERT_EQ(::mkfifo(QFile::encodeName(f.user + u"/fifo.desktop"_s).constData(), 0600), 0);
            },
            {} },
        { "looping link",
            [](const EntryFolders &f) {
                // The first link dangles until the second is made; after that each leads to the
                // other, and opening either fails instead of reaching a file.
                f.link(f.user, u"a.desktop"_s, f.user + u"/b.desktop"_s);
                f.link(f.user, u"b.desktop"_s, f.user + u"/a.desktop"_s);
            },
            {} },
        { "dangling link",
            [](const EntryFolders &f) { f.link(f.user, u"gone.desktop"_s, f.user + u"/nowhere.desktop"_s); }, {} },
        { "folder", [](const EntryFolders &f) { ASSERT_TRUE(QDir(f.user).mkdir(u"folder.desktop"_s)); }, {} },
        { "2 MB file",
            [](const EntryFolders &f) {
                // The entry at the start is valid and the padding is one long comment line, so
                // size alone keeps this file out.
                f.write(f.user, u"huge.desktop"_s, EntryFolders::entry("Huge") + QByteArray(2 * 1024 * 1024, '#'));
            },
            {} },
        { "no [Desktop Entry] group",
            [](const EntryFolders &f) { f.write(f.user, u"nogroup.desktop"_s, "[Other]\nType=Application\nName=X\n"); },
            {} },
        { "Hidden",
            [](const EntryFolders &f) { f.write(f.user, u"h.desktop"_s, EntryFolders::entry("H", "Hidden=true\n")); },
            {} },
        { "NoDisplay",
            [](const EntryFolders &f) {
                f.write(f.user, u"n.desktop"_s, EntryFolders::entry("N", "NoDisplay=true\n"));
            },
            {} },
        { "TryExec missing",
            [](const EntryFolders &f) {
                // Exec=sh could run, but a TryExec that names a missing program is enough to drop
                // the entry.
                f.write(f.user, u"t.desktop"_s, EntryFolders::entry("T", "TryExec=no-such-program-here\n"));
            },
            {} },
        { "Exec program missing",
            [](const EntryFolders &f) {
                f.write(f.user, u"e.desktop"_s,
                    "[Desktop Entry]\nType=Application\nName=E\nExec=/nowhere/no-such-program %U\n");
            },
            {} },
        { "TryExec present",
            [](const EntryFolders &f) { f.write(f.user, u"t.desktop"_s, EntryFolders::entry("T", "TryExec=sh\n")); },
            { u"T t"_s } },
        { "user entry overrides the system one under its own name",
            [](const EntryFolders &f) {
                f.write(f.system, u"org.app.desktop"_s, EntryFolders::entry("System Name"));
                f.write(f.user, u"org.app.desktop"_s, EntryFolders::entry("My Own Name"));
            },
            { u"My Own Name org.app"_s } },
        { "user entry that hides the system one",
            [](const EntryFolders &f) {
                f.write(f.system, u"org.app.desktop"_s, EntryFolders::entry("System Name"));
                // This entry can be read, so it decides org.app as not to be listed, and the
                // system's entry does not come back in its place.
                f.write(f.user, u"org.app.desktop"_s, EntryFolders::entry("Gone", "Hidden=true\n"));
            },
            {} },
        { "unreadable user file leaves the system entry",
            [](const EntryFolders &f) {
                f.write(f.system, u"org.app.desktop"_s, EntryFolders::entry("System Name"));
                // /dev/zero yields no entry, so the user's file decides nothing and the search
                // goes on to the system folder. In the case above the user's file could be read,
                // and its Hidden key was final.
                f.link(f.user, u"org.app.desktop"_s, u"/dev/zero"_s);
            },
            { u"System Name org.app"_s } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EntryFolders folders;
        c.make(folders);
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(folders.listed(), c.listed);
        // Nothing waits on a device or a FIFO.
        EXPECT_LT(timer.elapsed(), 5000);
    }
}

// The same rules hold for the launcher's own lookup: what the list shows is what a key press starts.
TEST(InstalledApplications, TheLauncherFindsTheEntryTheListShows)
{
    EntryFolders f;
    QDir().mkpath(f.dir.filePath(u"data/applications"_s));
    QDir().mkpath(f.dir.filePath(u"home/applications"_s));
    f.write(f.dir.filePath(u"data/applications"_s), u"org.app.desktop"_s, EntryFolders::entry("System Name"));
    f.link(f.dir.filePath(u"home/applications"_s), u"org.app.desktop"_s, u"/dev/zero"_s);
    f.write(f.dir.filePath(u"data/applications"_s), u"gone.desktop"_s,
        "[Desktop Entry]\nType=Application\nName=Gone\nExec=/nowhere/program\n");
    // The roots are given in search order and without the applications part, which the lookup adds
    // itself.
    desktop::DesktopEntries entries({ .data = { f.dir.filePath(u"home"_s), f.dir.filePath(u"data"_s) } });
    const std::optional<DesktopEntry> found = entries.entry(u"org.app"_s);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, u"System Name"_s);
    const std::optional<DesktopEntry> gone = entries.entry(u"gone"_s);
    // The lookup returns this entry although its program is missing; whether it can run is a
    // separate question, put to canRun(). The scan leaves such an entry out.
    ASSERT_TRUE(gone);
    EXPECT_FALSE(desktop::DesktopEntries::canRun(*gone));
    EXPECT_TRUE(desktop::DesktopEntries::canRun(*found));
}

// Every rule of the one scan both choosers use, on one simulated tree: the user's folder first and deciding each id
// under its own name, what is passed over, and the order.
TEST(InstalledApplications, OneScanDecidesEachIdOnceAndSortsByName)
{
    const QString user = u"/home/user/.local/share/applications"_s;
    const QString local = u"/usr/local/share/applications"_s;
    const QString system = u"/usr/share/applications"_s;
    const auto entry = [](const QString &name, const QByteArray &more = {}) -> QByteArray {
        return "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=run\nIcon=icon-" + name.toUtf8()
            + "\n" + more;
    };
    sim::SimApplicationFolders folders;
    // The middle folder gets no files, so the scan must get past a folder that is not there and
    // still reach the last one.
    folders.setSystemFolders({ local, u"/opt/missing/applications"_s, system });
    folders.setUserFolder(user);
    // Makes Name[de] win over Name: german.desktop is listed as Rechner, not Calculator.
    folders.setLocale(u"de_DE.UTF-8"_s);
    folders.setProgramMissing(u"gone"_s);
    const struct {
        QString folder;
        const char *file;
        // nullopt stands for a file that is there but cannot be read.
        std::optional<QByteArray> contents;
    } files[] = {
        { user, "org.example.Viewer.desktop", entry(u"My Viewer"_s) },
        { user, "hidden-here.desktop", entry(u"Hidden"_s, "Hidden=true\n") },
        { user, "broken-here.desktop", std::nullopt },
        { local, "zed.desktop", entry(u"Zed"_s) },
        { local, "org.example.Viewer.desktop", entry(u"Viewer"_s) },
        { local, "same-1.desktop", entry(u"Same"_s) },
        { local, "beta.desktop", entry(u"beta"_s) },
        { system, "org.example.Viewer.desktop", entry(u"Viewer"_s) },
        { system, "hidden-here.desktop", entry(u"Shown Below"_s) },
        { system, "broken-here.desktop", entry(u"Read Below"_s) },
        { system, "Upper.DESKTOP", entry(u"Upper"_s) },
        { system, "no id.desktop", entry(u"Spaces"_s) },
        { system, ".dotted.desktop", entry(u"Dotted"_s) },
        { system, "secret.desktop", entry(u"Secret"_s, "Hidden=true\n") },
        { system, "menu-only.desktop", entry(u"Menu"_s, "NoDisplay=true\n") },
        { system, "link.desktop", "[Desktop Entry]\nType=Link\nName=Link\nURL=https://example.org\n" },
        { system, "plain.desktop", "[Something Else]\nName=Plain\n" },
        { system, "noname.desktop", "[Desktop Entry]\nType=Application\nExec=x\n" },
        { system, "empty.desktop", entry(QString()) },
        { system, "german.desktop", entry(u"Calculator"_s, "Name[de]=Rechner\nName[fr]=Calculatrice\n") },
        { system, "Charlie.desktop", entry(u"Charlie"_s) },
        { system, "same-2.desktop", entry(u"same"_s) },
        { system, "missing-try.desktop", entry(u"Try"_s, "TryExec=gone\n") },
        { system, "missing-exec.desktop", "[Desktop Entry]\nType=Application\nName=Exec\nExec=gone --flag\n" },
        { system, "no-exec.desktop", "[Desktop Entry]\nType=Application\nName=NoExec\n" },
    };
    for (const auto &f : files)
        folders.addFile(f.folder + u'/' + QString::fromLatin1(f.file), f.contents);

    QStringList listed;
    for (const InstalledApplication &app : scanInstalledApplications(folders))
        listed.append(app.name + u" | "_s + app.bundleId + u" | "_s + app.path);
    // Names sort without regard to case: beta comes before Charlie, though a plain comparison
    // would put lower case last, and Read Below before Rechner by their third letters.
    // noname.desktop has no Name key and falls back to its id, while Name= with nothing after it
    // stays an empty name and sorts first. Absent because of their file names are Upper.DESKTOP,
    // whose suffix is in capitals, the id with a space and the one that starts with a dot.
    EXPECT_EQ(listed,
        (QStringList {
            u" | empty | /usr/share/applications/empty.desktop"_s,
            u"beta | beta | /usr/local/share/applications/beta.desktop"_s,
            u"Charlie | Charlie | /usr/share/applications/Charlie.desktop"_s,
            // The user's entry decides the id, under its own name; the copies below it are not listed.
            u"My Viewer | org.example.Viewer | /home/user/.local/share/applications/org.example.Viewer.desktop"_s,
            u"noname | noname | /usr/share/applications/noname.desktop"_s,
            // An entry that cannot be read decides nothing: the next folder's entry of the id is listed.
            u"Read Below | broken-here | /usr/share/applications/broken-here.desktop"_s,
            u"Rechner | german | /usr/share/applications/german.desktop"_s,
            // Same name but for case: scan order.
            u"Same | same-1 | /usr/local/share/applications/same-1.desktop"_s,
            u"same | same-2 | /usr/share/applications/same-2.desktop"_s,
            u"Zed | zed | /usr/local/share/applications/zed.desktop"_s,
        }));
}

// Naming one application (a stored profile at start) reads the folders in the order the list and the launcher do:
// $XDG_DATA_HOME, then each folder of $XDG_DATA_DIRS in turn, the first readable entry deciding.
TEST(InstalledApplications, OneEntryIsTheUsersOwnFirstThenTheSystemsInOrder)
{
    QTemporaryDir dir;
    const QString home = dir.filePath(u"home"_s);
    const QString first = dir.filePath(u"first"_s);
    const QString second = dir.filePath(u"second"_s);
    const auto write = [](const QString &folder, const QString &id, const QByteArray &bytes) {
        QDir().mkpath(folder + u"/applications"_s);
        QFile file(folder + u"/applications/"_s + id + u".desktop"_s);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    };
    write(home, u"both"_s, EntryFolders::entry("The User's"));
    write(second, u"both"_s, EntryFolders::entry("The System's"));
    write(first, u"dirs"_s, EntryFolders::entry("First Folder's"));
    write(second, u"dirs"_s, EntryFolders::entry("Second Folder's"));
    write(second, u"system-only"_s, EntryFolders::entry("System Only"));
    write(home, u"link"_s, "[Desktop Entry]\nType=Link\nName=A Link\nURL=https://example.com\n");
    write(second, u"link"_s, EntryFolders::entry("Hidden By The User's Link"));
    QDir().mkpath(home + u"/applications"_s);
    ASSERT_TRUE(QFile::link(u"/dev/zero"_s, home + u"/applications/unreadable.desktop"_s));
    write(second, u"unreadable"_s, EntryFolders::entry("Read Below"));

    const QByteArray savedHome = qgetenv("XDG_DATA_HOME");
    const QByteArray savedDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_HOME", QFile::encodeName(home));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(first + u':' + second));
    // The folders are taken from the environment when this object is made: the variables are put
    // back right after, before the first lookup, and the lookups must still find the test's
    // folders.
    const desktop::XdgApplicationFolders folders;
    qputenv("XDG_DATA_HOME", savedHome);
    qputenv("XDG_DATA_DIRS", savedDirs);

    const struct {
        QString id;
        // nullopt means that no entry may be found. The link case is the telling one: the user's
        // file is readable but is no application, so it settles the id as having none, and the
        // valid entry in second stays hidden. The unreadable file settles nothing, so Read Below
        // is found.
        std::optional<QString> name;
    } cases[] = {
        { u"both"_s, u"The User's"_s },
        { u"dirs"_s, u"First Folder's"_s },
        { u"system-only"_s, u"System Only"_s },
        { u"link"_s, std::nullopt },
        { u"unreadable"_s, u"Read Below"_s },
        { u"missing"_s, std::nullopt },
        { u"../home/applications/both"_s, std::nullopt },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        const std::optional<DesktopEntry> entry = folders.entryFor(c.id);
        // Stops the test when only one side has a value, so *c.name below is read only when it
        // holds one.
        ASSERT_EQ(entry.has_value(), c.name.has_value());
        if (entry) {
            EXPECT_EQ(entry->name, *c.name);
            EXPECT_EQ(entry->id, c.id);
        }
    }
}

// Naming many applications at once finds what naming each one finds, also in a folder that cannot be listed.
TEST(InstalledApplications, ManyEntriesAreThoseFoundOneByOne)
{
    sim::SimApplicationFolders folders;
    const QString user = folders.userFolder();
    const QString system = folders.systemFolders().constLast();
    // There is no Exec line, which would keep these out of the scan; a lookup by id does not ask
    // for a program.
    const QByteArray app = "[Desktop Entry]\nType=Application\nName=";
    folders.addFile(user + u"/mine.desktop"_s, app + "Mine");
    folders.addFile(system + u"/mine.desktop"_s, app + "System's");
    folders.addFile(user + u"/own.desktop"_s, app + "Own");
    folders.addFile(system + u"/theirs.desktop"_s, app + "Theirs");
    folders.addFile(system + u"/link.desktop"_s, "[Desktop Entry]\nType=Link\nName=Link\n");
    const QStringList ids { u"mine"_s, u"own"_s, u"theirs"_s, u"link"_s, u"missing"_s, u"a/b"_s };
    // Pairs the batch result with the single one, as in Mine=Mine, so a difference shows up in the
    // string. Going through ids rather than the hash keeps the order fixed, since QHash has none;
    // an id that neither way finds adds nothing.
    const auto names = [&] {
        QStringList out;
        const QHash<QString, DesktopEntry> entries = folders.entriesFor(ids);
        for (const QString &id : ids) {
            const std::optional<DesktopEntry> one = folders.entryFor(id);
            EXPECT_EQ(entries.contains(id), one.has_value()) << id.toStdString();
            if (one && entries.contains(id))
                out.append(entries.value(id).name + u'=' + one->name);
        }
        return out;
    };
    // link, missing and a/b name no application and must drop out both ways.
    const QStringList expected { u"Mine=Mine"_s, u"Own=Own"_s, u"Theirs=Theirs"_s };
    EXPECT_EQ(names(), expected);
    // The user's folder is there but cannot be listed: its files are still read.
    folders.setUnreadable(user);
    // Were the failed listing taken for an empty folder, own would be gone and mine would turn
    // into System's.
    EXPECT_EQ(names(), expected);
}

} // namespace
} // namespace tobrin

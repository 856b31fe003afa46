/*
 * Checks how an application chooser for one F key lists, filters, browses and stores applications,
 * against an in-memory set of desktop entries. The fixture fills the folders, and a scan takes two
 * steps: the chooser asks for it, then the scheduler delivers the list. Choosing a file writes
 * into the key profile, so those checks read the key's stored configuration back, not the chooser.
 * Icon lookup takes a configuration directly and falls back from path to id to the scanned list.
 */
#include "Tobrin/configuration_views/InstalledApplicationChooser.h"

#include "common/ApplicationsWorld.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::test {
namespace {

using W = ApplicationsWorld;

// The world is declared before the chooser because the chooser is constructed from its profile,
// folders and scheduler. The constructor body adds the files after the chooser exists, which works
// because nothing is read until a scan is asked for.
class ChooserTest : public ::testing::Test {
protected:
    ChooserTest()
    {
        w.add(W::system, u"com.apple.Safari.desktop"_s, W::entry(u"Safari"_s));
        w.add(W::system, u"org.gnome.Terminal.desktop"_s, W::entry(u"Terminal"_s));
        w.add(W::system, u"org.saffron.Notes.desktop"_s, W::entry(u"Notes"_s, "Icon=/opt/notes.png\n"));
        // Sits in a subfolder, and the scanned list leaves it out: four system entries are added
        // but the tests expect three.
        w.add(W::system, u"kde4/konsole.desktop"_s, W::entry(u"Konsole"_s));
        w.add(u"/home/user/Downloads", u"tool.desktop"_s, W::entry(u"Tool"_s));
        w.add(u"/home/user/Downloads", u"junk.desktop"_s, std::nullopt);
    }
    // Requesting the scan is not enough: the list stays empty until the scheduler runs what is
    // due.
    void scan()
    {
        chooser.loadSystemApps();
        w.sys.scheduler.runDue();
    }

    W w;
    InstalledApplicationChooser chooser { w.keyProfile, w.sys.applicationFolders, w.sys.scheduler, FKey::f5 };
};

TEST_F(ChooserTest, ScansOncePerChooserEvenBeforeTheFirstScanEnds)
{
    chooser.loadSystemApps();
    // Loaded here means requested. The flag is already true while the list is still empty, and
    // that is what lets the second request below be ignored.
    EXPECT_TRUE(chooser.hasLoadedApps());
    EXPECT_TRUE(chooser.installedApps().isEmpty());
    chooser.loadSystemApps();
    w.sys.scheduler.runDue();
    EXPECT_EQ(chooser.installedApps().size(), 3);
    // Installed later: not seen by this chooser.
    w.add(W::system, u"late.desktop"_s, W::entry(u"Late"_s));
    chooser.loadSystemApps();
    w.sys.scheduler.runDue();
    // A repeated scan would find the late entry and give 4.
    EXPECT_EQ(chooser.installedApps().size(), 3);
}

TEST_F(ChooserTest, FiltersByNameOrIdButNeverByPath)
{
    scan();
    struct Case {
        QString text;
        QStringList names;
    };
    // The search text is trimmed and matched without regard to case. "  SAF  " finds Safari by
    // name and Notes through its id org.saffron.Notes, while "share" occurs only in the folder
    // path and so finds nothing.
    const Case cases[] = {
        { QString(), { u"Notes"_s, u"Safari"_s, u"Terminal"_s } },
        { u"  SAF  "_s, { u"Notes"_s, u"Safari"_s } },
        { u"gnome"_s, { u"Terminal"_s } },
        { u"share"_s, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        chooser.setAppSearchText(c.text);
        QStringList names;
        for (const InstalledApplication &a : chooser.filteredInstalledApps())
            names.append(a.name);
        EXPECT_EQ(names, c.names);
    }
}

// The order is the system folders as listed, then the user's folder, then the home folder, which
// is returned without having been added to the world.
TEST(InstalledApplicationChooser, BrowseStartsInTheFirstApplicationsFolderThatExists)
{
    struct Case {
        const char *what;
        QStringList system;
        QStringList made;
        QString folder;
    };
    const QString user = W::user.toString();
    const Case cases[] = {
        { "the first system folder", { u"/a/applications"_s, u"/b/applications"_s },
            { u"/a/applications"_s, u"/b/applications"_s, user }, u"/a/applications"_s },
        { "a missing one is passed over", { u"/usr/local/share/applications"_s, u"/usr/share/applications"_s },
            { u"/usr/share/applications"_s, user }, u"/usr/share/applications"_s },
        { "then the user's own", { u"/a/applications"_s }, { user }, user },
        { "else the home folder", { u"/a/applications"_s, u"/b/applications"_s }, {}, QDir::homePath() },
        { "no system folders", {}, {}, QDir::homePath() },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world for each case, so folders made for one case cannot satisfy the next.
        W w;
        w.sys.applicationFolders.setSystemFolders(c.system);
        for (const QString &folder : c.made)
            w.sys.applicationFolders.addFolder(folder);
        const InstalledApplicationChooser chooser { w.keyProfile, w.sys.applicationFolders, w.sys.scheduler, FKey::f5 };
        EXPECT_EQ(chooser.browseFolder(), c.folder);
    }
}

TEST_F(ChooserTest, ABrowsedFileIsStoredByIdWithoutItsPath)
{
    EXPECT_EQ(chooser.browseMessage(), u"Choose an application to assign to F5"_s);
    struct Case {
        QString path;
        QString name;
        QString id;
    };
    // A subfolder below the applications folder becomes part of the id, joined with a dash:
    // kde4/konsole.desktop gives kde4-konsole. Outside such a folder the file name alone makes the
    // id, and an unreadable entry takes its name from the file name too.
    const Case cases[] = {
        { u"/usr/share/applications/org.gnome.Terminal.desktop"_s, u"Terminal"_s, u"org.gnome.Terminal"_s },
        { u"/usr/share/applications/kde4/konsole.desktop"_s, u"Konsole"_s, u"kde4-konsole"_s },
        { u"/home/user/Downloads/tool.desktop"_s, u"Tool"_s, u"tool"_s },
        // An entry that cannot be read has no id: an empty one is stored, and a key press says so.
        { u"/home/user/Downloads/junk.desktop"_s, u"junk"_s, QString() },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ConfiguredAction before = w.keyProfile.actionConfig(FKey::f5);
        // Seeded with an old path so that the check for no path proves it was cleared, not merely
        // never set.
        before.customAppPath = u"/usr/share/applications/old.desktop"_s;
        w.keyProfile.setConfig(before, FKey::f5);
        chooser.setAppPickerPresented(true);

        chooser.chooseApplicationFile(c.path);
        const ConfiguredAction after = w.keyProfile.actionConfig(FKey::f5);
        EXPECT_EQ(after.action, KeyAction::openApplication);
        EXPECT_EQ(after.customAppName, c.name);
        // The field is optional, and an absent value does not equal an empty string, so the junk
        // case passes only if an empty id was really stored.
        EXPECT_EQ(after.customAppBundleId, c.id);
        EXPECT_EQ(after.customAppPath, std::nullopt);
        EXPECT_FALSE(chooser.isAppPickerPresented());
    }
}

TEST_F(ChooserTest, IconFromThePathThenTheIdThenTheList)
{
    // The last fallback searches the scanned list, so the scan has to finish first.
    scan();
    auto iconFor = [this](std::optional<QString> path, std::optional<QString> id, std::optional<QString> name) {
        ConfiguredAction config { KeyAction::openApplication };
        config.customAppPath = std::move(path);
        config.customAppBundleId = std::move(id);
        config.customAppName = std::move(name);
        return chooser.resolvedAppIcon(config);
    };
    // The path wins although the id names another installed application. An entry without an Icon
    // line gets "icon-" plus its name in this world.
    EXPECT_EQ(iconFor(u"/home/user/Downloads/tool.desktop"_s, u"com.apple.Safari"_s, {}), u"icon-Tool"_s);
    EXPECT_EQ(iconFor(u"/gone.desktop"_s, u"org.saffron.Notes"_s, {}), u"/opt/notes.png"_s);
    // Not installed under its id, but listed under its name.
    EXPECT_EQ(iconFor(u"/gone.desktop"_s, u"org.other"_s, u"Terminal"_s), u"icon-Terminal"_s);
    EXPECT_EQ(iconFor(u"/gone.desktop"_s, u"org.other"_s, u"Unknown"_s), std::nullopt);
    EXPECT_EQ(iconFor({}, {}, {}), std::nullopt);
}

} // namespace
} // namespace tobrin::test

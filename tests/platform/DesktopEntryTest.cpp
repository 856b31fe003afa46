/*
 * Checks how a single desktop entry is read: which localized name wins, which file names yield an
 * id, and how XdgApplicationFolders lists a folder and parses its files. The parsing tests pass
 * text and locale directly, while the folder test writes real files and gives the language to the
 * constructor. Lookups that find nothing return an empty optional, and an unsuitable file name
 * gives an empty id.
 */
#include "Tobrin/platform/DesktopEntry.h"

#include "Tobrin/platform/desktop/XdgApplicationFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {
namespace {

TEST(DesktopEntry, TakesTheNameOfTheBestMatchingLocale)
{
    // The German name stands before the plain one, so the result cannot depend on line order.
    const QByteArray text = "[Desktop Entry]\nType=Application\nName[de]=Rechner\nName=Calculator\n"
                            "Name[de_CH]=Taschenrechner\nName[sr@latin]=Kalkulator\nName[pt_BR]=Calculadora\n"
                            "Icon=accessories-calculator\n";
    struct Case {
        const char *locale;
        QString name;
    };
    // The encoding is ignored and the match goes from specific to general. de_DE.UTF-8 has no
    // Name[de_DE] and takes Name[de], sr_RS.UTF-8@latin reaches Name[sr@latin], and pt_PT must not
    // borrow Name[pt_BR], so it gets the plain name.
    const Case cases[] = {
        { "", u"Calculator"_s },
        { "C.UTF-8", u"Calculator"_s },
        { "de_DE.UTF-8", u"Rechner"_s },
        { "de_CH.UTF-8", u"Taschenrechner"_s },
        { "de", u"Rechner"_s },
        { "sr_RS.UTF-8@latin", u"Kalkulator"_s },
        { "pt_PT", u"Calculator"_s },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale);
        const auto entry = DesktopEntry::parse(text, u"calc"_s, {}, QString::fromLatin1(c.locale));
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->name, c.name);
        EXPECT_TRUE(entry->hasName);
        EXPECT_EQ(entry->icon, u"accessories-calculator"_s);
    }
    const auto nameless = DesktopEntry::parse("[Desktop Entry]\nType=Application\n", u"x"_s);
    ASSERT_TRUE(nameless);
    // hasName tells a missing Name key from one with an empty value, which the name text alone
    // need not show.
    EXPECT_FALSE(nameless->hasName);
    const auto empty = DesktopEntry::parse("[Desktop Entry]\nName=\n", u"x"_s);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->hasName);
}

TEST(DesktopEntry, FileNamesMakeIdsOnlyWithTheExactExtension)
{
    struct Case {
        QString fileName;
        QString id;
    };
    const Case cases[] = {
        { u"org.gnome.Calculator.desktop"_s, u"org.gnome.Calculator"_s },
        { u"debian-xterm.desktop"_s, u"debian-xterm"_s },
        { u"Upper.DESKTOP"_s, QString() },
        { u"notes.txt"_s, QString() },
        { u".hidden.desktop"_s, QString() },
        { u".desktop"_s, QString() },
        { u"two words.desktop"_s, QString() },
        { u"café.desktop"_s, QString() },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fileName.toStdString());
        EXPECT_EQ(DesktopEntry::idForFileName(c.fileName), c.id);
    }
}

TEST(XdgApplicationFolders, ListsEveryEntryAndReadsInTheGivenLanguage)
{
    QTemporaryDir root;
    const QString apps = root.path() + u"/applications"_s;
    QDir().mkpath(apps + u"/sub"_s);
    for (const QString &name : { u"a.desktop"_s, u".hidden.desktop"_s }) {
        QFile file(apps + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nName=Files\nName[fr]=Fichiers\n");
    }
    const desktop::XdgApplicationFolders folders({ apps }, root.path() + u"/user"_s, u"fr_FR.UTF-8"_s);

    const std::optional<QStringList> names = folders.list(apps);
    ASSERT_TRUE(names);
    // Compared as sets because the order of the listing is not part of the check. Dot files and
    // subfolders are listed too, although idForFileName would reject both names.
    EXPECT_EQ(QSet<QString>(names->cbegin(), names->cend()),
        (QSet<QString> { u"a.desktop"_s, u".hidden.desktop"_s, u"sub"_s }));
    // The user folder was never created, and that gives no list at all rather than an empty one.
    EXPECT_FALSE(folders.list(root.path() + u"/user"_s));

    const std::optional<DesktopEntry> entry = folders.read(apps + u"/a.desktop"_s);
    ASSERT_TRUE(entry);
    // No Name[fr_FR] exists, so the language given above falls back to Name[fr].
    EXPECT_EQ(entry->name, u"Fichiers"_s);
    EXPECT_EQ(entry->path, apps + u"/a.desktop"_s);
    EXPECT_FALSE(folders.read(apps + u"/sub"_s));
    EXPECT_FALSE(folders.read(apps + u"/missing.desktop"_s));
}

} // namespace
} // namespace tobrin

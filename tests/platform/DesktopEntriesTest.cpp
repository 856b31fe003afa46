/*
 * Builds small home and system trees of desktop entries, MIME defaults and terminal lists in a
 * temporary folder, then checks which application is chosen from them. Tests that need an
 * installed desktop write its files first and construct DesktopEntries afterwards, giving it the
 * search folders, current desktop and terminal alternative explicitly. That object goes to
 * BuiltInApplications, which maps a bundle id to an entry, or to DesktopWorkspace, which turns the
 * choice into a file URL or tells whether a running application is a terminal. One test feeds text
 * straight to DesktopEntry::parse.
 */
#include "Tobrin/platform/desktop/DesktopEntries.h"

#include "Tobrin/platform/desktop/BuiltInApplications.h"
#include "Tobrin/platform/desktop/DesktopWorkspace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;
using namespace tobrin::desktop;

namespace {

// A home and a system folder with desktop entries and MIME defaults, as a desktop installs them.
class DesktopFixture : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test writes below an
    // invalid root.
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }

    QString path(const QString &relative) const { return m_root.path() + u'/' + relative; }
    void write(const QString &relative, const QByteArray &text)
    {
        const QString file = path(relative);
        // QFile::open creates no parent folders, so everything before the last slash is made
        // first.
        QDir().mkpath(file.section(u'/', 0, -2));
        QFile out(file);
        // A failed assertion returns from this helper only; the calling test goes on without the
        // file.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    }
    void app(const QString &folder, const QString &id, const QByteArray &keys)
    {
        // The extra keys come last, so an Exec among them follows the default one.
        // org.gnome.Terminal gets Exec=org.gnome.Terminal and then Exec=gnome-terminal, and the
        // lookup by Debian alternative finds it only if the later line counts.
        write(folder + u"/applications/"_s + id + u".desktop"_s,
            "[Desktop Entry]\nType=Application\nName=" + id.toUtf8() + "\nExec=" + id.toUtf8() + "\n" + keys);
    }
    DesktopEntries entries(const QString &terminalAlternative = {}) const
    {
        // Folders are listed strongest first: a home entry hides the system one with the same id,
        // and home/config is asked before etc/xdg.
        return DesktopEntries({ .data = { path(u"home/share"_s), path(u"usr/share"_s) },
            .config = { path(u"home/config"_s), path(u"etc/xdg"_s) },
            .desktops = { u"gnome"_s },
            .terminalAlternative = terminalAlternative });
    }

    // A desktop with several applications of each kind, defaults that pick among them, and entries that must be
    // passed over (hidden, not shown, running in a terminal, for one subject only).
    void installDesktop()
    {
        const QString usr = u"usr/share"_s;
        const QString home = u"home/share"_s;
        app(usr, u"firefox-esr"_s, "Categories=Network;WebBrowser;\nMimeType=text/html;x-scheme-handler/https;\n");
        app(usr, u"chromium"_s, "Categories=Network;WebBrowser;\nMimeType=x-scheme-handler/https;\n");
        app(usr, u"org.gnome.Nautilus"_s, "Categories=GNOME;Utility;Core;FileManager;\nMimeType=inode/directory;\n");
        app(usr, u"thunar"_s, "Categories=System;FileTools;FileManager;\nMimeType=inode/directory;\n");
        app(usr, u"debian-xterm"_s, "Categories=System;TerminalEmulator;\nStartupWMClass=XTerm\nExec=xterm\n");
        app(usr, u"org.gnome.Terminal"_s, "Categories=GNOME;GTK;System;TerminalEmulator;\nExec=gnome-terminal\n");
        // The aaa- prefix sorts this before org.gnome.Calculator, so a choice by id that ignored
        // NoDisplay would open it.
        app(usr, u"aaa-hidden-calculator"_s, "Categories=Utility;Calculator;\nNoDisplay=true\n");
        app(usr, u"org.gnome.Calculator"_s, "Categories=GNOME;GTK;Utility;Calculator;\n");
        // Shares the Settings category and sorts before org.gnome.Settings, so taking the first
        // match by id would open the printers instead.
        app(usr, u"aaa-printers"_s, "Categories=GTK;Settings;HardwareSettings;Printing;\n");
        app(usr, u"org.gnome.Settings"_s, "Categories=GNOME;GTK;Settings;\n");
        app(usr, u"vim"_s, "Categories=Utility;TextEditor;\nTerminal=true\nMimeType=text/plain;\n");
        app(usr, u"org.gnome.TextEditor"_s, "Categories=GNOME;GTK;Utility;TextEditor;\nMimeType=text/plain;\n");
        // Sorts before org.gnome.TextEditor, so the Notes case also proves that OnlyShowIn is
        // compared with the fixture's single desktop, gnome.
        app(usr, u"kde-only-editor"_s, "Categories=Qt;KDE;Utility;TextEditor;\nOnlyShowIn=KDE;\n");
        app(usr, u"gnome-universal-access-panel"_s, "Categories=GNOME;Settings;\nNoDisplay=true\n");
        // The user hides one of the system's browsers.
        write(home + u"/applications/firefox-esr.desktop"_s, "[Desktop Entry]\nType=Application\nHidden=true\n");
        write(u"usr/share/applications/mimeapps.list"_s,
            "[Default Applications]\nx-scheme-handler/https=firefox-esr.desktop;chromium.desktop;\n"
            "inode/directory=org.gnome.Nautilus.desktop\ntext/plain=vim.desktop\n");
        // The user's own choice comes first; a desktop-specific list before the plain one.
        write(u"home/config/gnome-mimeapps.list"_s, "[Default Applications]\ninode/directory=thunar.desktop;\n");
        // Contradicts the gnome list on purpose: if this plain list were read first, the Finder
        // case would give org.gnome.Nautilus instead of thunar.
        write(u"home/config/mimeapps.list"_s, "[Default Applications]\ninode/directory=org.gnome.Nautilus.desktop;\n");
    }

private:
    QTemporaryDir m_root;
};

TEST(DesktopEntry, ReadsTheEntryGroupWithEscapesAndLists)
{
    // Name also stands in a group before and a group after the entry's own, so a parser that
    // ignored group borders would return one of those. In the file the escapes read \s, a space,
    // and \;, a semicolon that does not split the list.
    const QByteArray text = "# comment\n[Other Group]\nName=Wrong\n[Desktop Entry]\nType=Application\n"
                            "Name=Two\\sWords\nName[de]=Zwei\nExec=\"/opt/My App/run\" --flag %U\n"
                            "Categories=Utility;Semi\\;Colon;Calculator\nNoDisplay=true\nTerminal=false\n"
                            "[Desktop Action New]\nName=Not this\n";
    const auto entry = DesktopEntry::parse(text, u"my.app"_s);
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->isApplication());
    EXPECT_EQ(entry->name, u"Two Words"_s);
    EXPECT_EQ(entry->categories, (QStringList { u"Utility"_s, u"Semi;Colon"_s, u"Calculator"_s }));
    EXPECT_TRUE(entry->noDisplay);
    EXPECT_FALSE(entry->terminal);
    // The quotes keep the space inside the path, and only its last component is returned, without
    // arguments.
    EXPECT_EQ(entry->execProgram(), u"run"_s);
    EXPECT_FALSE(DesktopEntry::parse("[Other]\nType=Application\n", u"x"_s));
}

// What each built-in application of the core opens on a desktop that has them all, and on one that has none.
TEST_F(DesktopFixture, BuiltInApplicationsAreTheDesktopsOwnChoice)
{
    installDesktop();
    // No entry has gnome-terminal.wrapper as its Exec program, so this alternative selects nothing
    // and the Terminal case falls to the first terminal by id, debian-xterm.
    const DesktopEntries installed = entries(u"/usr/bin/gnome-terminal.wrapper"_s);
    const DesktopEntries empty = DesktopEntries({ .data = { path(u"nothing"_s) },
        .config = { path(u"nothing"_s) },
        .desktops = {},
        .terminalAlternative = {} });
    const struct {
        QString bundleId;
        QString opens;
    } cases[] = {
        // The hidden first default passes to the next one named.
        { u"com.apple.Safari"_s, u"chromium"_s },
        { u"com.apple.finder"_s, u"thunar"_s },
        { u"com.apple.Terminal"_s, u"debian-xterm"_s },
        { u"com.apple.calculator"_s, u"org.gnome.Calculator"_s },
        { u"com.apple.systempreferences"_s, u"org.gnome.Settings"_s },
        // The plain-text default runs in a terminal, so a graphical editor shown on this desktop is taken.
        { u"com.apple.Notes"_s, u"org.gnome.TextEditor"_s },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bundleId.toStdString());
        const auto entry = BuiltInApplications(installed).standInFor(c.bundleId);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->id, c.opens);
        EXPECT_FALSE(BuiltInApplications(empty).standInFor(c.bundleId));
        // The workspace opens it by its entry.
        EXPECT_EQ(DesktopWorkspace(installed).applicationURL(c.bundleId),
            std::optional<QUrl>(QUrl::fromLocalFile(path(u"usr/share/applications/"_s + c.opens + u".desktop"_s))));
        EXPECT_FALSE(DesktopWorkspace(empty).applicationURL(c.bundleId));
    }
    EXPECT_FALSE(BuiltInApplications(installed).standInFor(u"org.gnome.Calculator"_s));
    // This entry is marked NoDisplay and is still returned, unlike the hidden calculator, so the
    // display filter must not be applied to this lookup.
    EXPECT_EQ(BuiltInApplications(installed).accessibilitySettings()->id, u"gnome-universal-access-panel"_s);
    EXPECT_FALSE(BuiltInApplications(empty).accessibilitySettings());
}

TEST_F(DesktopFixture, DefaultTerminalFollowsTheUsersListThenTheAlternative)
{
    installDesktop();
    // The Debian alternative names the program; with none, the first terminal by id.
    EXPECT_EQ(entries(u"/usr/bin/gnome-terminal"_s).defaultTerminal()->id, u"org.gnome.Terminal"_s);
    EXPECT_EQ(entries().defaultTerminal()->id, u"debian-xterm"_s);
    // kitty has no entry here and is passed over, so the next line decides. The list also outranks
    // the alternative: /usr/bin/xterm alone would lead to debian-xterm.
    write(u"home/config/xdg-terminals.list"_s, "# preferred\nkitty.desktop\norg.gnome.Terminal.desktop\n");
    EXPECT_EQ(entries(u"/usr/bin/xterm"_s).defaultTerminal()->id, u"org.gnome.Terminal"_s);
}

TEST_F(DesktopFixture, TerminalEmulatorsAreKnownByEntryOrWindowClass)
{
    auto application = [](const QString &id, const QString &name = {}) {
        RunningApplication a;
        a.bundleIdentifier = id;
        a.localizedName = name;
        return a;
    };
    installDesktop();
    const DesktopWorkspace workspace(entries());
    const struct {
        const char *name;
        RunningApplication application;
        bool terminal;
    } cases[] = {
        { "entry id", application(u"org.gnome.Terminal"_s), true },
        { "window class", application(u"XTerm"_s), true },
        { "class only as the name", application(u"unknown"_s, u"xterm"_s), true },
        { "no terminal", application(u"org.gnome.Calculator"_s), false },
        { "not installed", application(u"Firefox"_s), false },
    };
    // XTerm is the StartupWMClass of debian-xterm, not its id. The third case has an id that
    // matches nothing, so the name must be tried as well, and without regard to case.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(workspace.isTerminalEmulator(c.application), c.terminal);
    }
}

TEST_F(DesktopFixture, OpeningWhatIsNotThereFailsWithoutStartingAnything)
{
    // installDesktop is not called, so there is no entry to fall back on and each request has to
    // report failure.
    DesktopWorkspace workspace(entries());
    EXPECT_FALSE(workspace.openURL(QUrl::fromLocalFile(path(u"System/Applications/Calculator.app"_s))));
    EXPECT_FALSE(workspace.openApplication(QUrl::fromLocalFile(path(u"nowhere/Tool.app"_s))));
    EXPECT_FALSE(workspace.applicationURL(u"../etc/passwd"_s));
}

} // namespace

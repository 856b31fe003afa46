/*
 * Asks which desktop tool opens a given settings URL and compares the program path and its
 * argument list. The installed tools are simulated by a lookup function handed to the constructor,
 * so the result does not depend on the machine.
 */
#include "Tobrin/platform/desktop/SettingsPanes.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::desktop {

TEST(SettingsPanes, KeyboardPaneOpensTheFirstInstalledToolWithAnArgumentList)
{
    const QUrl keyboard(u"x-apple.systempreferences:com.apple.Keyboard-Settings.extension"_s);
    struct Case {
        const char *name;
        QSet<QString> installed;
        std::optional<SettingsPanes::Command> expected;
    };
    // The first row has two tools installed and expects the GNOME one, which fixes the order of
    // preference.
    const Case cases[] = {
        { "GNOME", { u"gnome-control-center"_s, u"xfce4-keyboard-settings"_s },
            SettingsPanes::Command { u"/usr/bin/gnome-control-center"_s, { u"keyboard"_s } } },
        { "Plasma", { u"systemsettings"_s },
            SettingsPanes::Command { u"/usr/bin/systemsettings"_s, { u"kcm_keyboard"_s } } },
        { "Xfce", { u"xfce4-keyboard-settings"_s },
            SettingsPanes::Command { u"/usr/bin/xfce4-keyboard-settings"_s, {} } },
        { "none installed", {}, std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The lookup gives a full path for an installed name and an empty string for any other.
        const SettingsPanes panes(
            [&c](const QString &name) { return c.installed.contains(name) ? u"/usr/bin/"_s + name : QString(); });
        EXPECT_EQ(panes.commandFor(keyboard), c.expected);
    }

    // Other panes and other URLs have no tool here.
    const SettingsPanes everything([](const QString &name) { return u"/usr/bin/"_s + name; });
    EXPECT_FALSE(everything.commandFor(QUrl(u"x-apple.systempreferences:com.apple.preference.sound"_s)));
    // The pane's name inside a web address is not enough; the scheme counts too.
    EXPECT_FALSE(everything.commandFor(QUrl(u"https://example.org/com.apple.Keyboard-Settings"_s)));
}

} // namespace tobrin::desktop

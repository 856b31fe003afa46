/*
 * Turns a settings link into a command for a settings tool that is installed, and starts it.
 * commandFor() checks the link, then asks the finder for each tool in table order and takes the
 * first hit; open() starts that command.
 */
#include "Tobrin/platform/desktop/SettingsPanes.h"

#include <QProcess>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::desktop {

namespace {

struct Tool {
    QStringView program;
    QStringView argument;
};

// The keyboard settings of the common desktops, the most common first.
constexpr Tool kKeyboardTools[] = {
    { u"gnome-control-center", u"keyboard" },
    { u"systemsettings", u"kcm_keyboard" },
    { u"systemsettings5", u"kcm_keyboard" },
    { u"xfce4-keyboard-settings", u"" },
    { u"cinnamon-settings", u"keyboard" },
    { u"mate-keyboard-properties", u"" },
    { u"lxqt-config-input", u"" },
};

} // namespace

// Without a finder the executable search path is used, so m_finder is callable either way.
SettingsPanes::SettingsPanes(Finder finder)
    : m_finder(finder ? std::move(finder) : [](const QString &name) { return QStandardPaths::findExecutable(name); })
{
}

std::optional<SettingsPanes::Command> SettingsPanes::commandFor(const QUrl &url) const
{
    // The pane's name follows the scheme's colon without slashes, so it is the URL's path. Only
    // its beginning is compared, so a longer name matches too.
    if (url.scheme() != scheme || !url.path().startsWith(u"com.apple.Keyboard-Settings"))
        return std::nullopt;
    for (const Tool &tool : kKeyboardTools) {
        const QString path = m_finder(tool.program.toString());
        if (path.isEmpty())
            continue;
        QStringList arguments;
        // A tool with no argument in the table gets an empty list, not one empty argument.
        if (!tool.argument.isEmpty())
            arguments.append(tool.argument.toString());
        return Command { path, arguments };
    }
    return std::nullopt;
}

bool SettingsPanes::open(const QUrl &url) const
{
    const auto command = commandFor(url);
    return command && QProcess::startDetached(command->program, command->arguments);
}

} // namespace tobrin::desktop

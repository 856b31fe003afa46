#pragma once

#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace tobrin::desktop {

// The system-settings panes the program links to, opened with the desktop's own settings tool. Each tool is
// started from an argument list, never through a shell.
class SettingsPanes {
public:
    struct Command {
        QString program;
        QStringList arguments;

        friend bool operator==(const Command &, const Command &) = default;
    };

    // The settings URL scheme the program's links use.
    static constexpr QStringView scheme = u"x-apple.systempreferences";

    // Finds an executable by name on the search path; empty when there is none.
    using Finder = std::function<QString(const QString &name)>;

    explicit SettingsPanes(Finder finder = {});

    // The first installed tool that shows the pane the URL names; none for a pane without one here.
    std::optional<Command> commandFor(const QUrl &url) const;
    // Starts that tool detached; false when there is none or it could not be started.
    bool open(const QUrl &url) const;

private:
    Finder m_finder;
};

} // namespace tobrin::desktop

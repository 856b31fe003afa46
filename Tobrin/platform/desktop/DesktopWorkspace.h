#pragma once

#include "Tobrin/platform/Workspace.h"
#include "Tobrin/platform/desktop/DesktopEntries.h"

namespace tobrin::desktop {

// Stand-in until a windowing backend can name applications: it reports no frontmost or running application,
// activates nothing and never notifies an activation, so application profiles stay inactive rather than matching a
// guessed application. URLs go to the desktop's default handlers. Installed applications are desktop entries named
// after the identifier ("org.gnome.Calculator" is org.gnome.Calculator.desktop in the XDG applications folders);
// the built-in applications the core names are the desktop's own choices (BuiltInApplications). An entry is
// launched with `gio launch`, an executable file is started directly, never through a shell.
class DesktopWorkspace : public Workspace {
public:
    explicit DesktopWorkspace(DesktopEntries entries = DesktopEntries(DesktopEntries::standardFolders()));

    std::optional<RunningApplication> frontmostApplication() const override { return std::nullopt; }
    ObserverId addActivationObserver(ActivationObserver observer) override;
    void removeActivationObserver(ObserverId id) override;
    QList<RunningApplication> runningApplications() const override { return {}; }
    std::optional<RunningApplication> runningApplication(std::int64_t) const override { return std::nullopt; }
    bool activateApplication(const RunningApplication &) override { return false; }
    std::optional<QUrl> applicationURL(const QString &bundleIdentifier) const override;
    // False, opening nothing, for a file that does not exist and for a web address when no browser is installed.
    bool openURL(const QUrl &url) override;
    bool openApplication(const QUrl &applicationURL) override;
    bool isTerminalEmulator(const RunningApplication &application) const override;
    // Without a window manager's interface nothing standard switches desktops or shows the desktop.
    DesktopCommandSupport desktopCommandSupport(DesktopCommand) const override { return DesktopCommandSupport::none; }
    bool performDesktopCommand(DesktopCommand) override { return false; }

    const DesktopEntries &entries() const { return m_entries; }
    // Launches a desktop entry by its absolute path through gio; false when that cannot be started.
    static bool launchDesktopEntry(const QString &absolutePath);
    // True when a web address of the scheme ("https") has a handler: an installed browser or a browser command.
    bool hasWebBrowser(const QString &scheme) const;

private:
    DesktopEntries m_entries;
    ObserverId m_nextId = 1;
};

} // namespace tobrin::desktop

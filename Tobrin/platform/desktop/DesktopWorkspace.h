#pragma once

#include "Tobrin/platform/Workspace.h"

namespace tobrin::desktop {

// Stand-in until a windowing backend can name applications: it reports no frontmost or running application,
// activates nothing and never notifies an activation, so application profiles stay inactive rather than matching a
// guessed application. URLs go to the desktop's default handlers. Installed applications are desktop entries named
// after the identifier ("org.gnome.Calculator" is org.gnome.Calculator.desktop in the XDG applications folders);
// an entry is launched with `gio launch`, an executable file is started directly, never through a shell.
class DesktopWorkspace : public Workspace {
public:
    std::optional<RunningApplication> frontmostApplication() const override { return std::nullopt; }
    ObserverId addActivationObserver(ActivationObserver observer) override;
    void removeActivationObserver(ObserverId id) override;
    QList<RunningApplication> runningApplications() const override { return {}; }
    std::optional<RunningApplication> runningApplication(std::int64_t) const override { return std::nullopt; }
    bool activateApplication(const RunningApplication &) override { return false; }
    std::optional<QUrl> applicationURL(const QString &bundleIdentifier) const override;
    bool openURL(const QUrl &url) override;
    bool openApplication(const QUrl &applicationURL) override;

private:
    ObserverId m_nextId = 1;
};

} // namespace tobrin::desktop

#pragma once

#include "Tobrin/platform/Workspace.h"
#include "Tobrin/platform/desktop/DesktopEntryResolver.h"
#include "Tobrin/platform/x11/ToolkitRootProperties.h"
#include "Tobrin/platform/x11/X11Windows.h"

#include <QHash>
#include <QList>

#include <memory>
#include <utility>
#include <vector>

namespace tobrin::x11 {

// The desktop's applications as the window manager reports them: the frontmost one is the owner of the active
// window, named by its desktop-entry id (the program's own windows by its own identifier); an activation is a
// change of the active window to another application.
// Opening applications and URLs goes to the desktop's opener, which starts processes with argument lists; the
// desktop entry of an application that runs already brings its front window up instead of starting another copy.
class X11Workspace : public Workspace {
public:
    X11Workspace(X11Connection &connection, X11Windows &windows, Workspace &opener);
    ~X11Workspace() override;

    std::optional<RunningApplication> frontmostApplication() const override { return m_frontmost; }
    ObserverId addActivationObserver(ActivationObserver observer) override;
    void removeActivationObserver(ObserverId id) override;
    QList<RunningApplication> runningApplications() const override;
    std::optional<RunningApplication> runningApplication(std::int64_t processIdentifier) const override;
    bool activateApplication(const RunningApplication &application) override;
    std::optional<QUrl> applicationURL(const QString &bundleIdentifier) const override;
    bool openURL(const QUrl &url) override;
    bool openApplication(const QUrl &applicationURL) override;
    bool isTerminalEmulator(const RunningApplication &application) const override;
    // Switching desktops (_NET_CURRENT_DESKTOP within _NET_NUMBER_OF_DESKTOPS, never wrapping round) and showing the
    // desktop (_NET_SHOWING_DESKTOP) where the window manager announces them; nothing standard for the others.
    DesktopCommandSupport desktopCommandSupport(DesktopCommand command) const override;
    bool performDesktopCommand(DesktopCommand command) override;

    // The application that owns the window; none when the window names neither a process nor an application.
    std::optional<RunningApplication> applicationOf(XId window) const;
    // The identifier that names the program's own windows (those of this process); empty: none set.
    void setOwnApplicationId(const QString &id);

private:
    static constexpr std::uint8_t kApplicationParts = X11WindowBatch::owner | X11WindowBatch::naming;
    static constexpr qsizetype kKnownWindows = 256;

    // The application that owns each window, in order (see applicationOf).
    std::vector<std::optional<RunningApplication>> applicationsOf(const std::vector<X11WindowFacts> &windows) const;
    void readActiveWindow();
    // What names the application of a window, read once while the window manager's list of windows stays the same.
    X11WindowFacts knownWindow(XId window);
    // After a change of the window manager's list of windows, of its active window, or of both.
    void rootChanged(bool windowList, bool activeWindow);
    // After a change of the window manager's list of windows.
    void forgetWindows();
    // Activates the running application whose desktop entry the file URL names; false when none runs.
    bool activateIfRunning(const QUrl &url);
    // True when the window manager lists the hint in _NET_SUPPORTED.
    bool supports(const char *hint) const;

    X11Connection &m_connection;
    X11Windows &m_windows;
    Workspace &m_opener;
    desktop::DesktopEntryResolver m_entries;
    QString m_ownApplicationId;
    std::int64_t m_ownProcess;
    int m_listener = 0;
    std::unique_ptr<ToolkitRootProperties> m_rootChanges;
    QHash<XId, X11WindowFacts> m_knownWindows;
    // The active window last read; none before the first read.
    std::optional<XId> m_activeWindow;
    std::optional<RunningApplication> m_frontmost;
    std::vector<std::pair<ObserverId, ActivationObserver>> m_observers;
    ObserverId m_nextId = 1;
};

} // namespace tobrin::x11

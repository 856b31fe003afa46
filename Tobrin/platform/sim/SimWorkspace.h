#pragma once

#include "Tobrin/platform/Workspace.h"

#include <QHash>
#include <QSet>

#include <map>

namespace tobrin::sim {

class SimTrace;

// The applications of the simulated desktop. Tests set the frontmost application, which posts the activation
// notification as the system would; reading it records nothing. An activation (kind "activate", with bundleId and
// pid) makes the application frontmost at once; an opened URL is recorded as kind "openURL" (url, and encoded: the
// URL with every escape kept) and an opened application as kind "openApp" (url, encoded).
class SimWorkspace : public Workspace {
public:
    explicit SimWorkspace(SimTrace &trace);

    std::optional<RunningApplication> frontmostApplication() const override { return m_frontmost; }
    ObserverId addActivationObserver(ActivationObserver observer) override;
    void removeActivationObserver(ObserverId id) override;
    QList<RunningApplication> runningApplications() const override { return m_running; }
    std::optional<RunningApplication> runningApplication(std::int64_t processIdentifier) const override;
    bool activateApplication(const RunningApplication &application) override;
    std::optional<QUrl> applicationURL(const QString &bundleIdentifier) const override;
    bool openURL(const QUrl &url) override;
    bool openApplication(const QUrl &applicationURL) override;
    bool isTerminalEmulator(const RunningApplication &application) const override
    {
        return m_terminalEmulators.contains(application.bundleIdentifier);
    }
    DesktopCommandSupport desktopCommandSupport(DesktopCommand command) const override;
    bool performDesktopCommand(DesktopCommand command) override;

    // Makes the applications with these bundle identifiers terminal emulators.
    void setTerminalEmulators(QSet<QString> bundleIdentifiers) { m_terminalEmulators = std::move(bundleIdentifiers); }
    // How the simulated desktop performs the command; every command takes the system's chord until set. A native
    // command performed is recorded as kind "desktopCommand" (command: "desktopLeft", ...).
    void setDesktopCommandSupport(DesktopCommand command, DesktopCommandSupport support)
    {
        m_commandSupport[command] = support;
    }
    // URLs of the scheme ("https") then find no handler: opening them fails and records nothing.
    void setUnhandledScheme(const QString &scheme) { m_unhandledSchemes.insert(scheme); }
    static QString commandName(DesktopCommand command);
    // The application at the URL cannot be started (its program is gone): opening it fails and records nothing.
    void setUnstartable(const QUrl &applicationURL) { m_unstartable.insert(applicationURL); }

    void setRunningApplications(QList<RunningApplication> applications) { m_running = std::move(applications); }
    // Makes the system know where the application with the bundle identifier is installed.
    void setApplicationURL(const QString &bundleIdentifier, const QUrl &url)
    {
        m_installed.insert(bundleIdentifier, url);
    }

    // Makes the application frontmost and, when there is one and `notify` holds, notifies its activation. None
    // leaves the desktop without a frontmost application and notifies nothing.
    void setFrontmostApplication(std::optional<RunningApplication> application, bool notify = true);
    // Notifies an activation naming the given application (or none) without changing the frontmost one.
    void postActivation(const std::optional<RunningApplication> &named);

    std::size_t observerCount() const { return m_observers.size(); }
    // What was opened, in order: URLs handed to their handler, and applications.
    const QList<QUrl> &openedURLs() const { return m_openedURLs; }
    const QList<QUrl> &openedApplications() const { return m_openedApplications; }

private:
    SimTrace &m_trace;
    std::optional<RunningApplication> m_frontmost;
    QList<RunningApplication> m_running;
    QHash<QString, QUrl> m_installed;
    QSet<QString> m_terminalEmulators;
    std::map<DesktopCommand, DesktopCommandSupport> m_commandSupport;
    QSet<QString> m_unhandledSchemes;
    QSet<QUrl> m_unstartable;
    std::map<ObserverId, ActivationObserver> m_observers;
    QList<QUrl> m_openedURLs;
    QList<QUrl> m_openedApplications;
    ObserverId m_nextId = 1;
};

} // namespace tobrin::sim

#pragma once

#include "Tobrin/engine/ActionOperations.h"
#include "Tobrin/platform/Workspace.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace tobrin {

class StatusLine;
class ProcessInfo;
class Scheduler;
class TestEnvironment;

// Bounces between two applications with one key. Follows every activation of a regular application other than
// the program from its creation on, remembering the current and the previous one; a flip brings back the previous
// one, or switches to (and back from) a companion application when one is named. Applications are told apart by
// process identifier, and one whose process has gone counts as quit. Main thread only.
class AppQuickFlipManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::optional<tobrin::RunningApplication> currentApp READ currentApp NOTIFY currentAppChanged)
    Q_PROPERTY(std::optional<tobrin::RunningApplication> previousApp READ previousApp NOTIFY previousAppChanged)

public:
    // Starts with the frontmost application, whichever it is, as the current one and starts tracking.
    AppQuickFlipManager(Workspace &workspace, Scheduler &scheduler, const TestEnvironment &testEnvironment,
        const ProcessInfo &process, StatusLine &statusLine, QObject *parent = nullptr);
    ~AppQuickFlipManager() override;

    // One press: to the companion (activated, or launched when it does not run) unless it is in front, else back
    // to the previous application, else to the first other regular application running. Shows where it went;
    // does nothing in a test run. The activation it causes is tracked on a later turn, like any other.
    void quickFlip(const std::optional<QString> &companionBundleId);

    // The regular application active now, as far as tracking knows.
    const std::optional<RunningApplication> &currentApp() const { return m_currentApp; }
    // The regular application that was active before the current one.
    const std::optional<RunningApplication> &previousApp() const { return m_previousApp; }

Q_SIGNALS:
    void currentAppChanged();
    void previousAppChanged();

private:
    void startTracking();
    void handleAppActivation(const RunningApplication &application);
    bool isProgram(const RunningApplication &application) const;
    // The application as it runs now; none when it has quit.
    std::optional<RunningApplication> stillRunning(const std::optional<RunningApplication> &application) const;
    void activate(const RunningApplication &application, const QString &status);
    bool flipToPrevious(const std::optional<RunningApplication> &frontmost);
    void flipToFallback(const std::optional<RunningApplication> &frontmost);
    void setCurrentApp(const std::optional<RunningApplication> &application);
    void setPreviousApp(const std::optional<RunningApplication> &application);

    Workspace &m_workspace;
    Scheduler &m_scheduler;
    const TestEnvironment &m_testEnvironment;
    const ProcessInfo &m_process;
    StatusLine &m_statusLine;
    Workspace::ObserverId m_observer = 0;
    std::optional<RunningApplication> m_currentApp;
    std::optional<RunningApplication> m_previousApp;
};

// The quick flip the executor performs: makes the manager at the first flip, as tracking starts then.
class QuickFlipOnDemand : public QuickFlipOperation {
public:
    QuickFlipOnDemand(Workspace &workspace, Scheduler &scheduler, const TestEnvironment &testEnvironment,
        const ProcessInfo &process, StatusLine &statusLine);
    ~QuickFlipOnDemand() override;
    QuickFlipOnDemand(const QuickFlipOnDemand &) = delete;
    QuickFlipOnDemand &operator=(const QuickFlipOnDemand &) = delete;

    void quickFlip(const std::optional<QString> &companionBundleId) override { manager().quickFlip(companionBundleId); }

    // Made at the first call.
    AppQuickFlipManager &manager();
    // None before the first flip.
    AppQuickFlipManager *existingManager() const { return m_manager.get(); }

private:
    Workspace &m_workspace;
    Scheduler &m_scheduler;
    const TestEnvironment &m_testEnvironment;
    const ProcessInfo &m_process;
    StatusLine &m_statusLine;
    std::unique_ptr<AppQuickFlipManager> m_manager;
};

} // namespace tobrin

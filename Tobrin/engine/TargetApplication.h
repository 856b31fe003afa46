#pragma once

#include "Tobrin/platform/Workspace.h"

#include <QString>

#include <functional>
#include <optional>

namespace tobrin {

class ProcessInfo;
class Scheduler;
class WindowList;

// Keeps the program's own windows from receiving the keys and texts it sends for the user: when the program is
// in front, the application the user was working in is brought forward first. Main thread only.
class TargetApplication {
public:
    // How long the keys wait for the activated application to come forward.
    static constexpr double kRetargetDelay = 0.08;
    // A window must be wider and taller than this, in points, to mark its owner as the one being worked in.
    static constexpr double kMinimumWindowSide = 150.0;
    // The program's identifier where its bundle names none.
    static constexpr QStringView kBuiltInBundleId = u"com.tobrin.app";

    TargetApplication(
        Workspace &workspace, const WindowList &windows, Scheduler &scheduler, const ProcessInfo &process);

    // The program's own bundle identifier as its bundle reports it, read afresh; none when it names none.
    std::optional<QString> myBundleId() const;
    // The same, with the built-in identifier where the bundle names none.
    QString myBundleIdOrBuiltIn() const;
    // Whether the frontmost application is the program (an absent one counts as one without identifier).
    bool isProgramFrontmost() const;

    // The application an action should act on: the frontmost one unless that is the program; then the owner of
    // the frontmost normal-level window wider and taller than 150 points that is another regular application,
    // else the first other regular application that is running and not hidden, else the program itself (the
    // frontmost application, or none when there is none).
    std::optional<RunningApplication> resolveTargetApplication(const std::optional<QString> &myBundleId) const;

    // Runs the block now when another application is frontmost. When the program is, activates the resolved
    // application and runs the block 80 ms later whatever is frontmost then, or drops it when only the program
    // itself qualifies.
    void prepareTargetAppIfTobrinActive(std::function<void()> block);

    // The application's identifier as an optional string: none when it has none.
    static std::optional<QString> bundleIdOf(const RunningApplication &application);

private:
    std::optional<RunningApplication> frontWindowOwner(
        const QList<RunningApplication> &running, const std::optional<QString> &myBundleId) const;

    Workspace &m_workspace;
    const WindowList &m_windows;
    Scheduler &m_scheduler;
    const ProcessInfo &m_process;
};

} // namespace tobrin

/*
 * Finds the application that should receive keys when the program's own window is in front, and
 * runs a block once that application has been asked to come forward. With another application in
 * front the block runs at once. Otherwise the target is sought among the owners of on-screen
 * windows, then among the running applications, and the block waits for a fixed delay after
 * activation.
 */
#include "Tobrin/engine/TargetApplication.h"

#include "Tobrin/platform/ProcessInfo.h"
#include "Tobrin/platform/Scheduler.h"
#include "Tobrin/platform/WindowList.h"

#include <QHash>

namespace tobrin {

TargetApplication::TargetApplication(
    Workspace &workspace, const WindowList &windows, Scheduler &scheduler, const ProcessInfo &process)
    : m_workspace(workspace)
    , m_windows(windows)
    , m_scheduler(scheduler)
    , m_process(process)
{
}

std::optional<QString> TargetApplication::myBundleId() const { return m_process.bundleIdentifier(); }

QString TargetApplication::myBundleIdOrBuiltIn() const { return myBundleId().value_or(kBuiltInBundleId.toString()); }

// An empty identifier becomes no value, so an application without one compares like a missing
// identifier rather than like an empty string.
std::optional<QString> TargetApplication::bundleIdOf(const RunningApplication &application)
{
    if (application.bundleIdentifier.isEmpty())
        return std::nullopt;
    return application.bundleIdentifier;
}

// Two missing identifiers compare equal: when the program has no bundle identifier, it counts as
// frontmost if the front application has none either or if there is no front application.
bool TargetApplication::isProgramFrontmost() const
{
    const std::optional<RunningApplication> front = m_workspace.frontmostApplication();
    const std::optional<QString> frontId = front ? bundleIdOf(*front) : std::nullopt;
    return frontId == myBundleId();
}

std::optional<RunningApplication> TargetApplication::resolveTargetApplication(
    const std::optional<QString> &myBundleId) const
{
    const std::optional<RunningApplication> front = m_workspace.frontmostApplication();
    // The rule only steps in while the program itself is in front.
    if (!myBundleId || !front || !bundleIdOf(*front) || bundleIdOf(*front) != myBundleId)
        return front;

    // Read once: on X11 each reading walks every window.
    const QList<RunningApplication> running = m_workspace.runningApplications();
    if (std::optional<RunningApplication> owner = frontWindowOwner(running, myBundleId))
        return owner;

    // Reached when no window qualified. The first regular application in list order that is
    // neither this program, terminated nor hidden is taken.
    for (const RunningApplication &application : running) {
        if (application.activationPolicy == ActivationPolicy::regular && bundleIdOf(application) != myBundleId
            && !application.isTerminated && !application.isHidden)
            return application;
    }
    // The program itself is returned when nothing else fits; a caller has to compare the
    // identifier to notice that no other target was found.
    return front;
}

std::optional<RunningApplication> TargetApplication::frontWindowOwner(
    const QList<RunningApplication> &running, const std::optional<QString> &myBundleId) const
{
    // Each process's first application, so that the windows are matched in one pass.
    QHash<std::int64_t, const RunningApplication *> byProcess;
    byProcess.reserve(running.size());
    for (const RunningApplication &application : running) {
        // Process number 0 is left out, so a window reporting owner 0 matches nothing. The stored
        // pointers refer into the caller's list, which must stay unchanged during the search; the
        // result is returned as a copy.
        if (application.processIdentifier != 0 && !byProcess.contains(application.processIdentifier))
            byProcess.insert(application.processIdentifier, &application);
    }
    for (const WindowInfo &window : m_windows.onScreenWindows()) {
        // A window whose layer or bounds are unknown is passed over, and both sides must exceed
        // the minimum: one exactly that wide or high does not count.
        const bool normalLayer = window.layer && *window.layer == 0;
        const bool large = window.bounds && window.bounds->width() > kMinimumWindowSide
            && window.bounds->height() > kMinimumWindowSide;
        if (!normalLayer || !large)
            continue;
        // An owner missing from the running list comes back as null and its window is skipped.
        const RunningApplication *owner = byProcess.value(window.ownerProcessIdentifier);
        if (!owner || bundleIdOf(*owner) == myBundleId)
            continue;
        if (owner->activationPolicy == ActivationPolicy::regular)
            return *owner;
    }
    return std::nullopt;
}

// The block runs before this returns, after the delay, or not at all, so callers cannot rely on
// its having run and must keep what it captures valid until the timer fires.
void TargetApplication::prepareTargetAppIfTobrinActive(std::function<void()> block)
{
    const std::optional<QString> mine = myBundleId();
    if (!isProgramFrontmost()) {
        block();
        return;
    }
    const std::optional<RunningApplication> target = resolveTargetApplication(mine);
    // Nobody else to type into: the keys are dropped rather than sent to the program's own windows.
    if (!target || bundleIdOf(*target) == mine)
        return;
    // Not checked: the block runs after the delay whatever is frontmost by then.
    m_workspace.activateApplication(*target);
    m_scheduler.after(kRetargetDelay, std::move(block));
}

} // namespace tobrin

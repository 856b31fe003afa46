/*
 * Picks the frontmost application and ends it, with a chain of refusals that has to run before any
 * signal: no target or the program itself, an unverified process, a protected tool, a process that
 * cannot be opened. Each outcome is reported on the status line. In the test environment both
 * entry points only show a text and touch nothing.
 */
#include "Tobrin/engine/ForceQuit.h"

#include "Tobrin/engine/KeySynthesizer.h"
#include "Tobrin/engine/ScriptLauncher.h"
#include "Tobrin/engine/StatusLine.h"
#include "Tobrin/engine/TargetApplication.h"
#include "Tobrin/engine/TestEnvironment.h"
#include "Tobrin/platform/InputEvent.h"
#include "Tobrin/platform/ProcessControl.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

constexpr std::uint16_t kEscapeKey = 53;
const QString kFinderBundleId = u"com.apple.finder"_s;

} // namespace

ForceQuit::ForceQuit(const TestEnvironment &testEnvironment, TargetApplication &target, KeySynthesizer &keys,
    ScriptLauncher &scripts, ProcessControl &processes, StatusLine &statusLine)
    : m_testEnvironment(testEnvironment)
    , m_target(target)
    , m_keys(keys)
    , m_scripts(scripts)
    , m_processes(processes)
    , m_statusLine(statusLine)
{
}

void ForceQuit::executeForceQuit(ForceQuitMode mode)
{
    if (mode == ForceQuitMode::systemDialog)
        openSystemForceQuitDialog();
    else
        forceQuitFrontmostApplication();
}

void ForceQuit::openSystemForceQuitDialog()
{
    if (m_testEnvironment.isRunningInTestEnvironment()) {
        m_statusLine.show(u"[Test Safe] Open Force Quit dialog simulated"_s);
        return;
    }
    // The script clicks the menu item and the keystroke asks for the same dialog, so either one is
    // enough to open it.
    m_scripts.runAppleScript(dialogScript());
    m_keys.simulateKeyStroke(kEscapeKey, ModifierFlag::command | ModifierFlag::option);
    m_statusLine.show(u"Force Quit Dialog (\u2325\u2318\u238B)"_s);
}

void ForceQuit::forceQuitFrontmostApplication()
{
    if (m_testEnvironment.isRunningInTestEnvironment()) {
        m_statusLine.show(u"Force Quit (Test Mode Simulated)"_s);
        return;
    }
    const QString mine = m_target.myBundleIdOrBuiltIn();
    const std::optional<RunningApplication> target = m_target.resolveTargetApplication(mine);
    // With no target, or with the program itself as target, the dialog takes over; its own status
    // text follows this one at once.
    if (!target || target->bundleIdentifier == mine) {
        m_statusLine.show(u"No background app \u2014 Opening Dialog"_s);
        openSystemForceQuitDialog();
        return;
    }
    const QString name = target->localizedName.isEmpty() ? u"Application"_s : target->localizedName;
    // A process that only the window names may be anyone's: nothing is signalled on its word.
    if (target->processIdentifierClaimed) {
        m_statusLine.show(kUnverifiedText + name);
        return;
    }
    // Opened now, while this is the application chosen: a later signal can reach no other process.
    const std::unique_ptr<ControlledProcess> process
        = isSignallable(target->processIdentifier, m_processes.ownProcessIdentifier())
        ? m_processes.open(target->processIdentifier)
        : nullptr;

    // The path comes from the opened process and stays empty when there is none; the marker check
    // then rests on the bundle identifier and the name. It runs before the check for a missing
    // process, so a protected tool is reported as protected even when it could not be opened.
    const QString path = process ? process->executablePath() : QString();
    if (protectedMarker(target->bundleIdentifier, name, path)) {
        m_statusLine.show(u"Protected Development Environment: "_s + name);
        return;
    }
    // There is no process either because its identifier may not be signalled, such as 1 or the
    // program's own, or because opening it failed.
    if (!process) {
        m_statusLine.showFailure(u"Force Quit Failed: "_s + name);
        return;
    }
    if (target->bundleIdentifier == kFinderBundleId) {
        (void)process->forceTerminate();
        // Activating Finder starts it again after it was ended, which is why this branch returns
        // before the kill below.
        m_scripts.runAppleScript(u"tell application \"Finder\" to activate"_s);
        m_statusLine.show(u"Relaunched Finder"_s);
        return;
    }
    // The kill follows when the termination was refused, and also when it was accepted but the
    // process is not yet seen as ended. It goes through the same opened process, so it cannot hit
    // another one that took over the identifier.
    if (!process->forceTerminate() || !process->isTerminated())
        (void)process->kill();
    m_statusLine.show(u"Force Quit: "_s + name);
}

// The first marker is sought in the identifier, the name and the path, the other four in the
// identifier alone. For example, "com.apple.Terminal" is lower-cased to "com.apple.terminal",
// contains "apple.terminal" and is refused.
std::optional<QString> ForceQuit::protectedMarker(
    const QString &bundleId, const QString &name, const QString &executablePath)
{
    const QString id = bundleId.toLower();
    const QString marker = u"antigravity"_s;
    if (id.contains(marker) || name.toLower().contains(marker) || executablePath.toLower().contains(marker))
        return marker;
    for (const QString &tool : { u"apple.dt.xcode"_s, u"apple.terminal"_s, u"iterm"_s, u"vscode"_s }) {
        if (id.contains(tool))
            return tool;
    }
    return std::nullopt;
}

// In POSIX signalling 0 and negative identifiers address whole groups of processes, and 1 is the
// system's first process, so only values from 2 up can name a single application.
bool ForceQuit::isSignallable(std::int64_t processIdentifier, std::int64_t ownProcessIdentifier)
{
    return processIdentifier > 1 && processIdentifier != ownProcessIdentifier;
}

// Goes through Finder's menu bar, whose first item is the Apple menu. The entry is matched by the
// start of its name, so whatever follows "Force Quit" in it does not matter.
QString ForceQuit::dialogScript()
{
    return QStringList {
        u"tell application \"System Events\""_s,
        u"    tell process \"Finder\""_s,
        u"        tell menu bar 1"_s,
        u"            tell menu bar item 1"_s,
        u"                tell menu 1"_s,
        u"                    click (first menu item whose name starts with \"Force Quit\")"_s,
        u"                end tell"_s,
        u"            end tell"_s,
        u"        end tell"_s,
        u"    end tell"_s,
        u"end tell"_s,
    }
        .join(u'\n');
}

} // namespace tobrin

#pragma once

#include "Tobrin/engine/ActionOperations.h"
#include "Tobrin/model/ConfiguredAction.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tobrin {

class StatusLine;
class KeySynthesizer;
class ProcessControl;
class ScriptLauncher;
class TargetApplication;
class TestEnvironment;

// Ends the application the user works in, or opens the system's Force Quit dialog. Never ends the program
// itself, refuses development tools, relaunches Finder rather than only ending it, and falls back to the dialog
// when there is nothing else to end. The process is opened for signalling when it is chosen, and only that
// process is ever signalled. Main thread only.
class ForceQuit : public ForceQuitOperations {
public:
    // Shown, followed by the application's name, when nothing on the system vouches for its process.
    static constexpr QStringView kUnverifiedText = u"Force Quit Refused: process not verified for ";

    ForceQuit(const TestEnvironment &testEnvironment, TargetApplication &target, KeySynthesizer &keys,
        ScriptLauncher &scripts, ProcessControl &processes, StatusLine &statusLine);

    // The configured mode: the frontmost application, or the dialog.
    void executeForceQuit(ForceQuitMode mode) override;
    void forceQuitFrontmostApplication() override;
    // The dialog script and Option-Command-Escape, both at once.
    void openSystemForceQuitDialog();

    // The marker that makes an application refused, checked in order; none when it may be ended. Each text is
    // compared lower-cased.
    static std::optional<QString> protectedMarker(
        const QString &bundleId, const QString &name, const QString &executablePath);
    // Whether the process identifier may be signalled at all: above 1 and not the program's own.
    static bool isSignallable(std::int64_t processIdentifier, std::int64_t ownProcessIdentifier);

    static QString dialogScript();

private:
    const TestEnvironment &m_testEnvironment;
    TargetApplication &m_target;
    KeySynthesizer &m_keys;
    ScriptLauncher &m_scripts;
    ProcessControl &m_processes;
    StatusLine &m_statusLine;
};

} // namespace tobrin

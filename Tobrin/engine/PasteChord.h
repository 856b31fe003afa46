#pragma once

#include "Tobrin/platform/Scheduler.h"
#include "Tobrin/platform/Workspace.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tobrin {

class KeySynthesizer;
class Pasteboard;

// How text on the pasteboard reaches the application in front.
enum class PasteRoute : std::uint8_t {
    // Command-V, the desktop's paste chord (Control+V on Linux).
    standard,
    // Command-Shift-V: terminal emulators read Command-V (Control+V) as a key of their own.
    terminal,
    // The text goes on the primary selection as well and Shift+Insert pastes it: xterm and rxvt have no key that
    // pastes the clipboard.
    primarySelection,
};

// Presses the paste chord that the application in front honours, for the text on the pasteboard now. Main thread
// only.
class PasteChord {
public:
    // After a paste through the primary selection, what it held comes back this much later.
    static constexpr double kRestoreDelay = 0.6;

    PasteChord(Pasteboard &pasteboard, KeySynthesizer &keys, Scheduler &scheduler, const Workspace &workspace);
    ~PasteChord();
    PasteChord(const PasteChord &) = delete;
    PasteChord &operator=(const PasteChord &) = delete;

    // The route for the application; none pastes the standard way.
    static PasteRoute routeFor(const std::optional<RunningApplication> &application, const Workspace &workspace);

    // Pastes into whatever is frontmost now. Through the primary selection, that selection is put back as it was
    // before the first of the pastes that follow each other within the restore delay.
    void send();

private:
    Pasteboard &m_pasteboard;
    KeySynthesizer &m_keys;
    Scheduler &m_scheduler;
    const Workspace &m_workspace;
    // What the primary selection held before the paste, while its restore is pending.
    std::optional<std::optional<QString>> m_savedSelection;
    Scheduler::TimerId m_restoreTimer = 0;
};

} // namespace tobrin

#pragma once

#include <QString>

namespace tobrin {

class KeySynthesizer;
class Pasteboard;
class Scheduler;
class Workspace;

// Types a text by pasting it: the text goes on the pasteboard, Command-V follows (Command-Shift-V into a terminal
// emulator, which takes Command-V, Control-V on Linux, as a key of its own), and the user's previous plain text is
// put back 0.6 s later. Main thread only.
class TextPaste {
public:
    static constexpr double kRestoreDelay = 0.6;

    TextPaste(Pasteboard &pasteboard, KeySynthesizer &keys, Scheduler &scheduler, const Workspace &workspace);

    // Pastes into whatever is frontmost now; callers turn away from the program and make the test check first.
    // Only plain text is put back: other content the pasteboard held is lost, and with no previous plain text
    // the pasted text stays.
    void pasteText(const QString &text);

private:
    Pasteboard &m_pasteboard;
    KeySynthesizer &m_keys;
    Scheduler &m_scheduler;
    const Workspace &m_workspace;
};

} // namespace tobrin

#pragma once

#include "Tobrin/engine/PasteChord.h"

#include <QString>

namespace tobrin {

class KeySynthesizer;
class Pasteboard;
class Scheduler;
class Workspace;

// Types a text by pasting it: the text goes on the pasteboard, the paste chord of the application in front follows
// (see PasteChord), and the user's previous plain text is put back 0.6 s later. Main thread only.
class TextPaste {
public:
    static constexpr double kRestoreDelay = PasteChord::kRestoreDelay;

    TextPaste(Pasteboard &pasteboard, KeySynthesizer &keys, Scheduler &scheduler, const Workspace &workspace);
    ~TextPaste();
    TextPaste(const TextPaste &) = delete;
    TextPaste &operator=(const TextPaste &) = delete;

    // Pastes into whatever is frontmost now; callers turn away from the program and make the test check first.
    // Only plain text is put back: other content the pasteboard held is lost, and with no previous plain text
    // the pasted text stays. Pastes within the restore delay of each other put back what was there before the
    // first of them.
    void pasteText(const QString &text);

private:
    Pasteboard &m_pasteboard;
    Scheduler &m_scheduler;
    PasteChord m_chord;
    // The text to put back while its restore is pending.
    QString m_saved;
    Scheduler::TimerId m_restoreTimer = 0;
};

} // namespace tobrin

#pragma once

#include "Tobrin/engine/PasteChord.h"

#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tobrin {

class KeySynthesizer;
class Pasteboard;
class Scheduler;
class StatusLine;
class Workspace;
struct PasteboardText;

// Types a text by pasting it: the user's plain text is read off the main thread, the text goes on the pasteboard,
// the paste chord of the application in front follows (see PasteChord), and what was read is put back once the
// target has taken the text (see PasteTakenWait).
// The paste waits for the user's copy as long as its owner keeps answering; a read that lasts longer than a moment
// says so in the status line until it ends. A pasteboard whose owner falls silent (or holds more than
// PasteChord::kKeptTextLimit) is not kept: the paste goes ahead all the same and the status line and the runtime log
// say so. Main thread only; nothing here waits on another program.
class TextPaste {
public:
    // The program that holds the user's copy may stay silent this long (seconds) at each step of its answer (before
    // it, between two pieces of it); one silent longer is given up on and the paste goes ahead without it. Qt's own
    // patience for a clipboard answer, and for a requestor to take a piece: a Qt program holding a large copy while
    // the clipboard history reads it too was seen to take seconds for its first answer on a loaded machine.
    static constexpr double kReadTimeout = 5.0;
    // A read still under way this long after the paste was asked for is shown in the status line.
    static constexpr double kWaitNotice = 0.3;
    static constexpr QStringView kWaitText = u"Keeping your clipboard\u2026";

    TextPaste(Pasteboard &pasteboard, KeySynthesizer &keys, Scheduler &scheduler, const Workspace &workspace,
        StatusLine &statusLine);
    // Puts back at once what a pending restore would have, so that the user's copy is what the clipboard holds as
    // the program ends (and what a clipboard manager takes over from it).
    ~TextPaste();
    TextPaste(const TextPaste &) = delete;
    TextPaste &operator=(const TextPaste &) = delete;

    // Pastes into whatever is frontmost once the pasteboard is read; callers turn away from the program and make
    // the test check first. Only plain text is put back: other content the pasteboard held is lost, and with no
    // previous plain text the pasted text stays. Pastes that follow each other before the put-back put back what
    // was there before the first of them, after the last one's text was taken, and pastes asked for while the
    // pasteboard is read follow in order.
    void pasteText(const QString &text);
    // Runs `then` once every paste asked for so far has pressed its chord: at once when none waits.
    void whenIdle(std::function<void()> then);

private:
    void textRead(PasteboardText read);
    void paste(const QString &text);
    void restore();
    void showWaitNotice();
    // Ends the status line's word on a read that took long, unless another text replaced it.
    void endWaitNotice();

    Pasteboard &m_pasteboard;
    Scheduler &m_scheduler;
    StatusLine &m_statusLine;
    PasteChord m_chord;
    // The text to put back while its restore is pending, from the first paste until the last one's text is taken.
    QString m_saved;
    bool m_restorePending = false;
    Scheduler::TimerId m_waitNoticeTimer = 0;
    // The status line's count of texts once it last said that the read takes long; 0 while it does not say so.
    std::uint64_t m_waitNoticeShown = 0;
    QMetaObject::Connection m_lineChanged;
    // Texts waiting for the pasteboard to be read, and what waits for them: a read is under way while
    // any text waits.
    QStringList m_waiting;
    std::vector<std::function<void()>> m_whenIdle;
    // Tells read results that arrive after the paste is gone.
    std::shared_ptr<TextPaste *> m_self = std::make_shared<TextPaste *>(this);
};

} // namespace tobrin

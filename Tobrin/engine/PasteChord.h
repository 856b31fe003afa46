#pragma once

#include "Tobrin/engine/KeySynthesizer.h"
#include "Tobrin/engine/PasteTakenWait.h"
#include "Tobrin/platform/Scheduler.h"
#include "Tobrin/platform/Workspace.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tobrin {

class Pasteboard;
struct PasteboardText;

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

// Presses the paste chord that the application in front honours, for the text on the pasteboard now, and follows
// the text until the target has taken it (see PasteTakenWait). Main thread only; nothing here waits on another
// program.
class PasteChord {
public:
    // What the primary selection held before a paste is read for putting back, up to the size below. The program
    // that holds it may stay silent this long (seconds) at each step (before its answer, between two pieces of it),
    // so a busy owner's selection is read whole however long it takes in all; one silent longer is given up on and
    // the paste goes ahead without it. Three times the 0.35 s a loaded program's answers come late, more than twice
    // the gaps of about 0.5 s between its pieces, and a short wait that the status line does not show. (The
    // clipboard's owner gets longer: TextPaste::kReadTimeout.)
    static constexpr double kReadTimeout = 1.0;
    static constexpr qsizetype kKeptTextLimit = qsizetype(64) * 1024 * 1024;

    // Tells the user something they should know, in the status line and the runtime log.
    using Notice = std::function<void(const QString &text)>;

    // The chord's events carry `marker`: unmarked, they reach the program's own windows too.
    PasteChord(Pasteboard &pasteboard, KeySynthesizer &keys, Scheduler &scheduler, const Workspace &workspace,
        Notice notice, KeySynthesizer::Marker marker = KeySynthesizer::Marker::own);
    // Puts back at once what a pending restore would have.
    ~PasteChord();
    PasteChord(const PasteChord &) = delete;
    PasteChord &operator=(const PasteChord &) = delete;

    // The route for the application; none pastes the standard way.
    static PasteRoute routeFor(const std::optional<RunningApplication> &application, const Workspace &workspace);

    // Pastes the text, which the pasteboard holds now, into whatever is frontmost now. Through the primary
    // selection, what that selection held is read first (the chord follows once it is read or given up) and put
    // back as it was before the first of the pastes that follow each other while their texts are taken, once the
    // last one's text was taken.
    void send(const QString &text);
    // Runs `then` once every chord asked for so far has been pressed: at once when none waits.
    void whenIdle(std::function<void()> then);
    // Runs `then` once the target has taken the text of the last chord asked for, after the primary selection is
    // put back: at once when no chord waits and no text is being taken. A chord asked for meanwhile makes it wait
    // for that chord's text instead.
    void whenTaken(std::function<void()> then);

    // Why what a selection held could not be put back, as the user is told; none when it can be. `what` names the
    // selection ("Clipboard").
    static std::optional<QString> notKept(const PasteboardText &read, const QString &what);

private:
    void selectionRead(PasteboardText read);
    void pressThroughSelection(const QString &text);
    // Follows the text just pasted from the selection until it is taken.
    void followTaking(PasteboardSelection pastedFrom);
    void taken();
    // Puts back what the selection held and forgets it.
    void restoreSelection();

    Pasteboard &m_pasteboard;
    KeySynthesizer &m_keys;
    Scheduler &m_scheduler;
    const Workspace &m_workspace;
    Notice m_notice;
    KeySynthesizer::Marker m_marker;
    // What the primary selection held before the paste, while its restore is pending: none when it held no text.
    std::optional<std::optional<QString>> m_savedSelection;
    // Under way from a chord until its text is taken.
    PasteTakenWait m_taking;
    std::vector<std::function<void()>> m_whenTaken;
    // Texts waiting for the selection to be read, and what waits for them: a read is under way while
    // any text waits.
    QStringList m_waiting;
    std::vector<std::function<void()>> m_whenIdle;
    // Tells read results that arrive after the chord is gone.
    std::shared_ptr<PasteChord *> m_self = std::make_shared<PasteChord *>(this);
};

} // namespace tobrin

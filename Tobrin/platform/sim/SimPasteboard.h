#pragma once

#include "Tobrin/platform/Pasteboard.h"

namespace tobrin::sim {

class SimScheduler;
class SimTrace;

// The simulated general pasteboard and primary selection. The program's clears and writes are recorded as kind
// "pasteboard" (action "clear", or "write" with the text; "clearSelection" and "writeSelection" for the
// selection); tests put text or other content on it as another program would. A read is answered in virtual time:
// what the program itself wrote on the next turn, what another program holds once that program answers (at once
// unless told otherwise) and has sent every piece of it, or never, when it stays silent longer than the read waits.
// It tells when another program takes the program's text only once a test says that it can.
class SimPasteboard : public Pasteboard {
public:
    SimPasteboard(SimTrace &trace, SimScheduler &scheduler);

    std::int64_t changeCount() const override { return m_changeCount; }
    void clearContents() override;
    bool setPlainText(const QString &text) override;
    bool setSelectionText(const QString &text) override;
    void clearSelection() override;
    void readText(const PasteboardRequest &request, TextRead done) override;
    bool tellsWhenTaken() const override { return m_tellsWhenTaken; }

    // What the pasteboard and the selection hold now, whoever put it there.
    std::optional<QString> plainText() const { return m_text; }
    std::optional<QString> selectionText() const { return m_selection; }
    bool isConcealed() const { return m_concealed; }
    // Whether other content than plain text is on the pasteboard.
    bool holdsOtherContent() const { return m_otherContent; }

    // Another program copies: plain text, or (none) content without plain text such as an image; a password
    // manager marks its copies as concealed.
    void copyFromOtherProgram(std::optional<QString> text, bool concealed = false);
    // Another program selects text (none: it gives the selection up).
    void selectFromOtherProgram(std::optional<QString> text);
    // How long, in seconds, the other programs that hold the pasteboard or the selection take to answer a read;
    // none: they never answer.
    void setOtherProgramsAnswerAfter(std::optional<double> seconds) { m_otherProgramsAnswerAfter = seconds; }
    // After their answer, the other programs send what they hold in this many more pieces, each `seconds` after the
    // one before.
    void setOtherProgramsSendPieces(int pieces, double seconds)
    {
        m_otherProgramsPieces = pieces;
        m_otherProgramsPieceGap = seconds;
    }
    // Whether taking is told, as on X11, or not, as where the platform cannot tell (the default).
    void setTellsWhenTaken(bool tells) { m_tellsWhenTaken = tells; }
    // Another program (the target of a paste) takes the text the program holds on the selection: recorded as action
    // "taken" with the selection's name, and told where taking is told; nothing when the program does not hold it.
    void takeFromOtherProgram(PasteboardSelection selection);
    // Makes the program's writes fail.
    void setWritable(bool writable) { m_writable = writable; }

private:
    SimTrace &m_trace;
    SimScheduler &m_scheduler;
    std::int64_t m_changeCount = 0;
    std::optional<QString> m_text;
    std::optional<QString> m_selection;
    bool m_otherContent = false;
    bool m_concealed = false;
    bool m_writable = true;
    bool m_tellsWhenTaken = false;
    // Who holds each: the program answers its own reads at once.
    bool m_textIsOurs = false;
    bool m_selectionIsOurs = false;
    std::optional<double> m_otherProgramsAnswerAfter = 0.0;
    int m_otherProgramsPieces = 0;
    double m_otherProgramsPieceGap = 0.0;
};

} // namespace tobrin::sim

/*
 * Holds a clipboard and a selection, each with a flag for whether the program or another one owns
 * its content. Writes, clears and the other programs' copies set content and owner together;
 * readText() uses the owner to choose the timing and answers through the scheduler. Only clipboard
 * changes raise m_changeCount.
 */
#include "Tobrin/platform/sim/SimPasteboard.h"

#include "Tobrin/platform/sim/SimScheduler.h"
#include "Tobrin/platform/sim/SimTrace.h"

using namespace Qt::Literals::StringLiterals;

namespace tobrin::sim {

SimPasteboard::SimPasteboard(SimTrace &trace, SimScheduler &scheduler)
    : m_trace(trace)
    , m_scheduler(scheduler)
{
}

void SimPasteboard::clearContents()
{
    m_trace.record(u"pasteboard"_s, { { u"action"_s, u"clear"_s } });
    m_text.reset();
    m_otherContent = false;
    m_concealed = false;
    // A cleared clipboard counts as the program's own, so reading it gives no text without the
    // other programs' delays.
    m_textIsOurs = true;
    ++m_changeCount;
}

bool SimPasteboard::setPlainText(const QString &text)
{
    // A refused write is traced too, but leaves the content, owner and change count alone.
    m_trace.record(u"pasteboard"_s, { { u"action"_s, u"write"_s }, { u"text"_s, text } });
    if (!m_writable)
        return false;
    m_text = text;
    m_concealed = false;
    m_textIsOurs = true;
    ++m_changeCount;
    return true;
}

bool SimPasteboard::setSelectionText(const QString &text)
{
    m_trace.record(u"pasteboard"_s, { { u"action"_s, u"writeSelection"_s }, { u"text"_s, text } });
    m_selection = text;
    m_selectionIsOurs = true;
    return true;
}

void SimPasteboard::clearSelection()
{
    m_trace.record(u"pasteboard"_s, { { u"action"_s, u"clearSelection"_s } });
    m_selection.reset();
    m_selectionIsOurs = true;
}

void SimPasteboard::readText(const PasteboardRequest &request, TextRead done)
{
    const bool clipboard = request.selection == PasteboardSelection::clipboard;
    const bool ours = clipboard ? m_textIsOurs : m_selectionIsOurs;
    const std::optional<double> answerAfter = ours ? std::optional(0.0) : m_otherProgramsAnswerAfter;
    const int pieces = ours ? 0 : m_otherProgramsPieces;
    // The read waits for each answer and each piece as long as its timeout, and gives up at the first silence
    // longer than that.
    const std::optional<double> silentFrom = !answerAfter || *answerAfter > request.timeout ? std::optional(0.0)
        : pieces > 0 && m_otherProgramsPieceGap > request.timeout                           ? answerAfter
                                                                                            : std::nullopt;
    // With a timeout of 1, an answer after 0.5 and pieces 2 apart, the silence starts at 0.5 and
    // the read gives up at 1.5. An answer or gap of exactly the timeout is still in time.
    if (silentFrom) {
        m_scheduler.after(*silentFrom + request.timeout, [done = std::move(done)] {
            done(PasteboardText { .text = std::nullopt, .concealed = false, .cut = false, .unanswered = true });
        });
        return;
    }
    // The owner hands over what it holds when it is asked.
    PasteboardText found;
    // Only the clipboard can be concealed. Concealed text is reported as such but not handed over,
    // so text stays empty.
    found.concealed = clipboard && m_concealed;
    if (!found.concealed) {
        found.text = clipboard ? m_text : m_selection;
        if (found.text) {
            // A value from cutToBytes means the text was shortened; without one, the whole text is
            // kept.
            if (std::optional<QString> cut = PasteboardText::cutToBytes(*found.text, request.maxBytes)) {
                found.text = std::move(cut);
                found.cut = true;
            }
        }
    }
    // The content was captured above, so changes made during the delay do not alter the answer. An
    // answer after 0.5 with 3 pieces 0.2 apart arrives at 1.1. answerAfter has a value here, since
    // a missing one returned earlier.
    m_scheduler.after(*answerAfter + pieces * m_otherProgramsPieceGap,
        [done = std::move(done), found = std::move(found)] { done(found); });
}

void SimPasteboard::takeFromOtherProgram(PasteboardSelection selection)
{
    const bool clipboard = selection == PasteboardSelection::clipboard;
    // Ownership alone is not enough: after a clear the program owns the clipboard or selection but
    // there is no text to take.
    if (!(clipboard ? m_textIsOurs && m_text : m_selectionIsOurs && m_selection))
        return;
    m_trace.record(u"pasteboard"_s,
        { { u"action"_s, u"taken"_s }, { u"selection"_s, clipboard ? u"clipboard"_s : u"primary"_s } });
    // The text stays in place after being taken, and the trace line is written whether or not
    // taking is told.
    if (m_tellsWhenTaken)
        tellTaken(selection);
}

void SimPasteboard::copyFromOtherProgram(std::optional<QString> text, bool concealed)
{
    m_otherContent = !text.has_value();
    m_concealed = concealed;
    m_text = std::move(text);
    m_textIsOurs = false;
    ++m_changeCount;
}

void SimPasteboard::selectFromOtherProgram(std::optional<QString> text)
{
    m_selection = std::move(text);
    m_selectionIsOurs = false;
}

} // namespace tobrin::sim

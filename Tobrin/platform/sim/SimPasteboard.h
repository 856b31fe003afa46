#pragma once

#include "Tobrin/platform/Pasteboard.h"

namespace tobrin::sim {

class SimTrace;

// The simulated general pasteboard and primary selection. The program's clears and writes are recorded as kind
// "pasteboard" (action "clear", or "write" with the text; "clearSelection" and "writeSelection" for the
// selection); tests put text or other content on it as another program would.
class SimPasteboard : public Pasteboard {
public:
    explicit SimPasteboard(SimTrace &trace);

    std::int64_t changeCount() const override { return m_changeCount; }
    std::optional<QString> plainText() const override { return m_text; }
    bool isConcealed() const override { return m_concealed; }
    void clearContents() override;
    bool setPlainText(const QString &text) override;
    std::optional<QString> selectionText() const override { return m_selection; }
    bool setSelectionText(const QString &text) override;
    void clearSelection() override;
    // Another program selects text (none: it gives the selection up).
    void selectFromOtherProgram(std::optional<QString> text) { m_selection = std::move(text); }

    // Another program copies: plain text, or (none) content without plain text such as an image; a password
    // manager marks its copies as concealed.
    void copyFromOtherProgram(std::optional<QString> text, bool concealed = false);
    // Whether other content than plain text is on the pasteboard.
    bool holdsOtherContent() const { return m_otherContent; }
    // Makes the program's writes fail.
    void setWritable(bool writable) { m_writable = writable; }

private:
    SimTrace &m_trace;
    std::int64_t m_changeCount = 0;
    std::optional<QString> m_text;
    std::optional<QString> m_selection;
    bool m_otherContent = false;
    bool m_concealed = false;
    bool m_writable = true;
};

} // namespace tobrin::sim

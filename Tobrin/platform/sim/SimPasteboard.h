#pragma once

#include "Tobrin/platform/Pasteboard.h"

namespace tobrin::sim {

class SimTrace;

// The simulated general pasteboard. The program's clears and writes are recorded as kind "pasteboard" (action
// "clear", or "write" with the text); tests put text or other content on it as another program would.
class SimPasteboard : public Pasteboard {
public:
    explicit SimPasteboard(SimTrace &trace);

    std::int64_t changeCount() const override { return m_changeCount; }
    std::optional<QString> plainText() const override { return m_text; }
    bool isConcealed() const override { return m_concealed; }
    void clearContents() override;
    bool setPlainText(const QString &text) override;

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
    bool m_otherContent = false;
    bool m_concealed = false;
    bool m_writable = true;
};

} // namespace tobrin::sim

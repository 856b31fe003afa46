#include "Tobrin/platform/sim/SimPasteboard.h"

#include "Tobrin/platform/sim/SimTrace.h"

using namespace Qt::Literals::StringLiterals;

namespace tobrin::sim {

SimPasteboard::SimPasteboard(SimTrace &trace)
    : m_trace(trace)
{
}

void SimPasteboard::clearContents()
{
    m_trace.record(u"pasteboard"_s, { { u"action"_s, u"clear"_s } });
    m_text.reset();
    m_otherContent = false;
    m_concealed = false;
    ++m_changeCount;
}

bool SimPasteboard::setPlainText(const QString &text)
{
    m_trace.record(u"pasteboard"_s, { { u"action"_s, u"write"_s }, { u"text"_s, text } });
    if (!m_writable)
        return false;
    m_text = text;
    m_concealed = false;
    ++m_changeCount;
    return true;
}

bool SimPasteboard::setSelectionText(const QString &text)
{
    m_trace.record(u"pasteboard"_s, { { u"action"_s, u"writeSelection"_s }, { u"text"_s, text } });
    m_selection = text;
    return true;
}

void SimPasteboard::clearSelection()
{
    m_trace.record(u"pasteboard"_s, { { u"action"_s, u"clearSelection"_s } });
    m_selection.reset();
}

void SimPasteboard::copyFromOtherProgram(std::optional<QString> text, bool concealed)
{
    m_otherContent = !text.has_value();
    m_concealed = concealed;
    m_text = std::move(text);
    ++m_changeCount;
}

} // namespace tobrin::sim

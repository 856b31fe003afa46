#include "Tobrin/engine/TextPaste.h"

#include "Tobrin/platform/Pasteboard.h"

#include <optional>
#include <utility>

namespace tobrin {

TextPaste::TextPaste(Pasteboard &pasteboard, KeySynthesizer &keys, Scheduler &scheduler, const Workspace &workspace)
    : m_pasteboard(pasteboard)
    , m_scheduler(scheduler)
    , m_chord(pasteboard, keys, scheduler, workspace)
{
}

TextPaste::~TextPaste()
{
    if (m_restoreTimer != 0)
        m_scheduler.cancel(m_restoreTimer);
}

void TextPaste::pasteText(const QString &text)
{
    const bool restorePending = m_restoreTimer != 0;
    const std::optional<QString> previous = restorePending ? std::optional(m_saved) : m_pasteboard.plainText();
    if (restorePending)
        m_scheduler.cancel(std::exchange(m_restoreTimer, 0));
    m_pasteboard.clearContents();
    m_pasteboard.setPlainText(text);
    // The paste goes to whatever is frontmost now, after any activation of the target.
    m_chord.send();
    if (!previous)
        return;
    // Put back even when the pasteboard changed meanwhile.
    m_saved = *previous;
    m_restoreTimer = m_scheduler.after(kRestoreDelay, [this] {
        m_restoreTimer = 0;
        m_pasteboard.clearContents();
        m_pasteboard.setPlainText(m_saved);
    });
}

} // namespace tobrin

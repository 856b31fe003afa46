#include "Tobrin/engine/TextPaste.h"

#include "Tobrin/engine/KeySynthesizer.h"
#include "Tobrin/engine/VirtualKeyCode.h"
#include "Tobrin/platform/InputEvent.h"
#include "Tobrin/platform/Pasteboard.h"
#include "Tobrin/platform/Scheduler.h"

#include <optional>

namespace tobrin {

TextPaste::TextPaste(Pasteboard &pasteboard, KeySynthesizer &keys, Scheduler &scheduler)
    : m_pasteboard(pasteboard)
    , m_keys(keys)
    , m_scheduler(scheduler)
{
}

void TextPaste::pasteText(const QString &text)
{
    const std::optional<QString> previous = m_pasteboard.plainText();
    m_pasteboard.clearContents();
    m_pasteboard.setPlainText(text);
    m_keys.simulateKeyStroke(VirtualKey::v, ModifierFlag::command);
    if (!previous)
        return;
    // Put back even when the pasteboard changed meanwhile.
    m_scheduler.after(kRestoreDelay, [this, restored = *previous] {
        m_pasteboard.clearContents();
        m_pasteboard.setPlainText(restored);
    });
}

} // namespace tobrin

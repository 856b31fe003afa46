#include "Tobrin/engine/TextPaste.h"

#include "Tobrin/engine/KeySynthesizer.h"
#include "Tobrin/engine/VirtualKeyCode.h"
#include "Tobrin/platform/InputEvent.h"
#include "Tobrin/platform/Pasteboard.h"
#include "Tobrin/platform/Scheduler.h"
#include "Tobrin/platform/Workspace.h"

#include <optional>

namespace tobrin {

TextPaste::TextPaste(Pasteboard &pasteboard, KeySynthesizer &keys, Scheduler &scheduler, const Workspace &workspace)
    : m_pasteboard(pasteboard)
    , m_keys(keys)
    , m_scheduler(scheduler)
    , m_workspace(workspace)
{
}

void TextPaste::pasteText(const QString &text)
{
    const std::optional<QString> previous = m_pasteboard.plainText();
    m_pasteboard.clearContents();
    m_pasteboard.setPlainText(text);
    // The paste goes to whatever is frontmost now, after any activation of the target.
    const std::optional<RunningApplication> front = m_workspace.frontmostApplication();
    const bool terminal = front && m_workspace.isTerminalEmulator(*front);
    m_keys.simulateKeyStroke(
        VirtualKey::v, terminal ? ModifierFlag::command | ModifierFlag::shift : ModifierFlag::command);
    if (!previous)
        return;
    // Put back even when the pasteboard changed meanwhile.
    m_scheduler.after(kRestoreDelay, [this, restored = *previous] {
        m_pasteboard.clearContents();
        m_pasteboard.setPlainText(restored);
    });
}

} // namespace tobrin

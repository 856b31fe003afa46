#include "Tobrin/configuration_views/widgets/KeyboardShortcutCard.h"

#include "Tobrin/configuration_views/widgets/RecorderKeyCapture.h"
#include "Tobrin/configuration_views/widgets/ShortcutRecorderView.h"
#include "Tobrin/engine/ActionExecuting.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tobrin {

KeyboardShortcutCard::KeyboardShortcutCard(ActionPickerPresenter &presenter, KeyAction action, QWidget *parent)
    : OptionCardWidget(presenter, action, OptionCard::keyboardShortcut, parent)
{
}

void KeyboardShortcutCard::buildEditor(QWidget &editor, QVBoxLayout &column)
{
    ActionExecuting &executor = m_presenter.executor();
    // The test plays through the executor's multi-key path, aimed away from the program; no use is counted.
    auto play = [&executor](const QList<CustomShortcut> &shortcuts, MultiKeyPlaybackMode mode) {
        executor.executeMultiKeyShortcuts(shortcuts, mode);
    };
    m_recorder = new ShortcutRecorderView(
        m_card.shortcutBinding(), m_presenter.scheduler(), play, m_presenter.keyReader(), &editor);
    auto *inset = new QHBoxLayout;
    inset->setContentsMargins(48, 0, 20, 0);
    inset->addWidget(m_recorder);
    column.addLayout(inset);
}

void KeyboardShortcutCard::refreshEditor()
{
    if (!m_recorder)
        return;
    // The picker's host may hand these over after the card was made.
    m_recorder->capture().setKeyReader(m_presenter.keyReader());
    m_recorder->capture().setKeyGrabs(m_presenter.keyGrabs());
    m_recorder->refresh();
}

void KeyboardShortcutCard::editorClosing()
{
    // The recorder stops at once; the widget itself goes with the editor.
    if (m_recorder)
        m_recorder->recorder().stopRecording();
    m_recorder = nullptr;
}

} // namespace tobrin

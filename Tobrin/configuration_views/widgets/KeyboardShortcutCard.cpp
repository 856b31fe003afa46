/*
 * Supplies the editor part of an option card whose editor is a shortcut recorder. buildEditor
 * makes the recorder view, refreshEditor passes refreshes on to it, and editorClosing stops it and
 * forgets it. m_recorder is set only between building and closing.
 */
#include "Tobrin/configuration_views/widgets/KeyboardShortcutCard.h"

#include "Tobrin/configuration_views/widgets/RecorderKeyCapture.h"
#include "Tobrin/configuration_views/widgets/ShortcutRecorderView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tobrin {

KeyboardShortcutCard::KeyboardShortcutCard(
    ActionPickerPresenter &presenter, KeyAction action, OptionCardPresenter card, QWidget *parent)
    : OptionCardWidget(presenter, action, std::move(card), parent)
{
}

void KeyboardShortcutCard::buildEditor(QWidget &editor, QVBoxLayout &column)
{
    // The editor is the parent and so owns the view; m_recorder merely points to it.
    m_recorder = new ShortcutRecorderView(m_presenter.makeShortcutRecorder(m_card.shortcutStore()),
        m_presenter.keyReader(), m_presenter.keyGrabs(), &editor);
    auto *inset = new QHBoxLayout;
    inset->setContentsMargins(48, 0, 20, 0);
    inset->addWidget(m_recorder);
    column.addLayout(inset);
}

void KeyboardShortcutCard::refreshEditor()
{
    // A refresh may come while no editor is open.
    if (!m_recorder)
        return;
    m_recorder->refresh();
}

void KeyboardShortcutCard::editorClosing()
{
    // The recorder stops at once; the widget itself goes with the editor.
    if (m_recorder)
        m_recorder->recorder().stopRecording();
    // Cleared because the view is deleted with its editor, and a later refresh must not reach it.
    m_recorder = nullptr;
}

} // namespace tobrin

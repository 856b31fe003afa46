#pragma once

#include "Tobrin/configuration_views/widgets/OptionCardWidget.h"

namespace tobrin {

class ShortcutRecorderView;

// The keyboard-shortcut card: the shortcut count beside the title from two shortcuts on and, while selected, the
// shortcut recorder wired to the key's list and playback mode. The recorder is made afresh each time the card is
// selected and goes when it stops being so; it brings its own test, so the card has none.
class KeyboardShortcutCard : public OptionCardWidget {
    Q_OBJECT
public:
    KeyboardShortcutCard(
        ActionPickerPresenter &presenter, KeyAction action, OptionCardPresenter card, QWidget *parent = nullptr);

protected:
    void buildEditor(QWidget &editor, QVBoxLayout &column) override;
    void refreshEditor() override;
    void editorClosing() override;
    bool hasTestButton() const override { return false; }

private:
    ShortcutRecorderView *m_recorder = nullptr;
};

} // namespace tobrin

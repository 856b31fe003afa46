#pragma once

#include "Tobrin/configuration_views/OptionCardPresenter.h"
#include "Tobrin/configuration_views/widgets/PickerEntryWidget.h"

class QVBoxLayout;

namespace tobrin {

class ActionRowButton;
class TestActionButton;

// The frame every option card shares: a header that selects the card's action and, only while the card is
// selected, an editor area under it ending in the panel's test button. The editor is built when the card becomes
// selected and dropped when it stops being so; in between, store changes only update it, so a field being typed
// in keeps its focus, cursor and selection. The header is "cardHeader"; the editor area is "editor" while the card
// is selected, and a dropped one loses that name at once, though Qt deletes it later.
class OptionCardWidget : public PickerEntryWidget {
    Q_OBJECT
public:
    OptionCardWidget(
        ActionPickerPresenter &presenter, KeyAction action, OptionCardPresenter card, QWidget *parent = nullptr);

    OptionCardPresenter &card() { return m_card; }
    QAbstractButton *testButton() const override;
    QAbstractButton &selectButton() const override;

protected:
    void showEntry(const ActionPickerPresenter::Entry &entry) override;
    void paintEvent(QPaintEvent *event) override;

    // Fills the editor area, above the test button; called each time the card becomes selected.
    virtual void buildEditor(QWidget &editor, QVBoxLayout &column) = 0;
    // Brings the editor up to date with the store.
    virtual void refreshEditor() = 0;
    // Called before the editor area goes, so the card forgets the widgets in it.
    virtual void editorClosing() { }
    // The keyboard-shortcut card tests through its recorder instead.
    virtual bool hasTestButton() const { return true; }

    OptionCardPresenter m_card;

private:
    void openEditor();
    void closeEditor();

    ActionRowButton *m_header = nullptr;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_editor = nullptr;
    TestActionButton *m_test = nullptr;
    bool m_selected = false;
};

} // namespace tobrin

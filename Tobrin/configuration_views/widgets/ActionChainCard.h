#pragma once

#include "Tobrin/configuration_views/widgets/OptionCardWidget.h"

#include <QList>
#include <QUuid>

namespace tobrin {

class ChipButton;

// The action-chain card: a step count beside the title and, while selected, the steps with a delete button each,
// three buttons that append fixed steps, and the test button. Deleting acts on the step the row shows, wherever it
// is now; a row whose step is already gone does nothing.
class ActionChainCard : public OptionCardWidget {
    Q_OBJECT
public:
    ActionChainCard(
        ActionPickerPresenter &presenter, KeyAction action, OptionCardPresenter card, QWidget *parent = nullptr);

    // The step rows shown now, in order, while the editor is open.
    QList<QWidget *> stepRows() const;

protected:
    void buildEditor(QWidget &editor, QVBoxLayout &column) override;
    void refreshEditor() override;
    void editorClosing() override;

private:
    QWidget *m_steps = nullptr;
    QVBoxLayout *m_stepLayout = nullptr;
    QList<QUuid> m_shownIds;
    QList<QString> m_shownLabels;
};

} // namespace tobrin

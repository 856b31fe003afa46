#pragma once

#include "Tobrin/configuration_views/widgets/OptionCardWidget.h"

namespace tobrin {

// The clipboard-history, quick-flip and scratchpad cards: a tag beside the title and, while selected, a paragraph
// that explains the action.
class PanelCard : public OptionCardWidget {
    Q_OBJECT
public:
    PanelCard(ActionPickerPresenter &presenter, KeyAction action, OptionCardPresenter card, QWidget *parent = nullptr);

protected:
    void buildEditor(QWidget &editor, QVBoxLayout &column) override;
    void refreshEditor() override { }
};

} // namespace tobrin

#pragma once

#include "Tobrin/configuration_views/widgets/OptionCardWidget.h"

class QLineEdit;

namespace tobrin {

// The cards that edit one text: the web address and the text snippet. Every edit is stored at once; the field's
// text is set from the store only when it differs, so typing keeps focus, cursor and selection.
class TextFieldCard : public OptionCardWidget {
    Q_OBJECT
public:
    TextFieldCard(
        ActionPickerPresenter &presenter, KeyAction action, OptionCardPresenter card, QWidget *parent = nullptr);

protected:
    void buildEditor(QWidget &editor, QVBoxLayout &column) override;
    void refreshEditor() override;
    void editorClosing() override { m_field = nullptr; }

private:
    QLineEdit *m_field = nullptr;
};

} // namespace tobrin

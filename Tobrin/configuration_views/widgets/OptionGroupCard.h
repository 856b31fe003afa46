#pragma once

#include "Tobrin/configuration_views/widgets/OptionCardWidget.h"

#include <QAbstractButton>

#include <vector>

namespace tobrin {

// One choice of an option group: the radio and the choice's label.
class OptionRowButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit OptionRowButton(QWidget *parent = nullptr);

    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_chosen = false;
};

// The cards whose editor is groups of choices: screen capture (what to capture, where to save it) and force quit
// (how it picks its target).
class OptionGroupCard : public OptionCardWidget {
    Q_OBJECT
public:
    OptionGroupCard(
        ActionPickerPresenter &presenter, KeyAction action, OptionCardPresenter card, QWidget *parent = nullptr);

    // The choice buttons while the editor is open, by group and row.
    const std::vector<std::vector<OptionRowButton *>> &optionRows() const { return m_rows; }

protected:
    void buildEditor(QWidget &editor, QVBoxLayout &column) override;
    void refreshEditor() override;
    void editorClosing() override { m_rows.clear(); }

private:
    std::vector<std::vector<OptionRowButton *>> m_rows;
};

} // namespace tobrin

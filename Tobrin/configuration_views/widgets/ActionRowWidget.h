#pragma once

#include "Tobrin/configuration_views/widgets/PickerEntryWidget.h"

#include <QAbstractButton>

namespace tobrin {

class TestActionButton;

// The pressable line of an action row: radio, symbol, title with its badge and, while searching, the subtitle.
class ActionRowButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ActionRowButton(QWidget *parent = nullptr);

    void setEntry(const ActionPickerPresenter::Entry &entry);
    const ActionPickerPresenter::Entry &entry() const { return m_entry; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ActionPickerPresenter::Entry m_entry {};
};

// An action without options: its row, and the test button under it while it is the key's action.
class ActionRowWidget : public PickerEntryWidget {
    Q_OBJECT
public:
    ActionRowWidget(ActionPickerPresenter &presenter, KeyAction action, QWidget *parent = nullptr);

    QAbstractButton *testButton() const override;
    QAbstractButton &selectButton() const override;
    ActionRowButton &rowButton() { return *m_button; }

protected:
    void showEntry(const ActionPickerPresenter::Entry &entry) override;
    void paintEvent(QPaintEvent *event) override;

private:
    ActionRowButton *m_button = nullptr;
    QWidget *m_testArea = nullptr;
    TestActionButton *m_test = nullptr;
    bool m_selected = false;
};

} // namespace tobrin

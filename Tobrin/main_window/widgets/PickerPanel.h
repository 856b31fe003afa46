#pragma once

#include "Tobrin/configuration_views/widgets/ActionPickerView.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace tobrin {

class KeySelection;
class PickerFactory;

// The side panel beside the keyboard: the action picker for the selected key. One picker serves every key while
// the selection lasts, so its search and sections stay as they were; clearing the selection discards it, and the
// next one starts afresh with a new presenter from the factory.
class PickerPanel : public QWidget {
    Q_OBJECT
public:
    PickerPanel(KeySelection &selection, PickerFactory &pickers, QWidget *parent = nullptr);
    ~PickerPanel() override;

    ActionPickerView *picker() const { return m_picker; }

private:
    void follow();

    KeySelection &m_selection;
    PickerFactory &m_pickers;
    QVBoxLayout *m_layout;
    QPointer<ActionPickerView> m_picker;
};

} // namespace tobrin

#pragma once

#include "Tobrin/configuration_views/widgets/ActionPickerView.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace tobrin {

class StudioPresenters;

// The side panel beside the keyboard: the action picker for the selected key. One picker serves every key while
// the selection lasts, so its search and sections stay as they were; clearing the selection discards it, and the
// next one starts afresh with a new presenter from the studio's.
class PickerPanel : public QWidget {
    Q_OBJECT
public:
    explicit PickerPanel(StudioPresenters &presenters, QWidget *parent = nullptr);
    ~PickerPanel() override;

    ActionPickerView *picker() const { return m_picker; }

private:
    void follow();

    StudioPresenters &m_presenters;
    QVBoxLayout *m_layout;
    QPointer<ActionPickerView> m_picker;
};

} // namespace tobrin

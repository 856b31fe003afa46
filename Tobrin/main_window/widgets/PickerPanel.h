#pragma once

#include "Tobrin/configuration_views/widgets/ActionPickerView.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace tobrin {

class InstalledApplicationChooser;
class MainContentPresenter;

// The side panel beside the keyboard: the action picker for the selected key. One picker serves every key while
// the selection lasts, so its search and sections stay as they were; clearing the selection discards it, and the
// next one starts afresh.
class PickerPanel : public QWidget {
    Q_OBJECT
public:
    explicit PickerPanel(MainContentPresenter &content, QWidget *parent = nullptr);
    ~PickerPanel() override;

    ActionPickerView *picker() const { return m_picker; }

private:
    void follow();

    MainContentPresenter &m_content;
    QVBoxLayout *m_layout;
    QPointer<ActionPickerView> m_picker;
    // The picker's chooser of installed applications; it lives and goes with the picker.
    std::unique_ptr<InstalledApplicationChooser> m_chooser;
};

} // namespace tobrin

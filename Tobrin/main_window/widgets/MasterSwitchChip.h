#pragma once

#include "Tobrin/main_window/QuickControlsPresenter.h"

#include <QWidget>

namespace tobrin {

class ToggleSwitch;

// The master switch of the header: the engine's status dot, "Custom Keys" or "Apple Defaults", and the switch.
class MasterSwitchChip : public QWidget {
    Q_OBJECT
public:
    explicit MasterSwitchChip(QuickControlsPresenter &presenter, QWidget *parent = nullptr);

    ToggleSwitch *toggle() const { return m_toggle; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    QuickControlsPresenter &m_presenter;
    QuickControlsPresenter::MasterSwitch m_state;
    ToggleSwitch *m_toggle;
};

} // namespace tobrin

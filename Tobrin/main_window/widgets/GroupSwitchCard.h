#pragma once

#include "Tobrin/main_window/SettingsRowPresenter.h"

#include <QWidget>

namespace tobrin {

class ToggleSwitch;

// One group switch of the settings row: its icon, its label and the switch, lit while the group really runs.
class GroupSwitchCard : public QWidget {
    Q_OBJECT
public:
    explicit GroupSwitchCard(
        SettingsRowPresenter &presenter, SettingsRowPresenter::Group group, QWidget *parent = nullptr);

    void setCard(const SettingsRowPresenter::GroupCard &card);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SettingsRowPresenter::GroupCard m_card {};
    ToggleSwitch *m_toggle;
};

} // namespace tobrin

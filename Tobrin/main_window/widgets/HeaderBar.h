#pragma once

#include "Tobrin/main_window/QuickControlsPresenter.h"

#include <QHash>
#include <QWidget>

namespace tobrin {

class ChipButton;
class MasterSwitchChip;
class ProfileDockPresenter;
class ProfileDockWidget;

// The strip along the top of the studio window: the mark and title, the profile dock ("profileDock"), and the quick
// controls: the master switch ("master") and the five buttons named by their ids ("settings", "backgroundMode",
// "backlight", "sound", "resetProfile").
class HeaderBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;

    HeaderBar(ProfileDockPresenter &dock, QuickControlsPresenter &controls, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void refresh();
    void fitToWidth();

    QuickControlsPresenter &m_controls;
    ProfileDockWidget *m_dock;
    MasterSwitchChip *m_master;
    QHash<QString, ChipButton *> m_buttons;
};

} // namespace tobrin

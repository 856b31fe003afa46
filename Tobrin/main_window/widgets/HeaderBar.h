#pragma once

#include "Tobrin/main_window/QuickControlsPresenter.h"

#include <QHash>
#include <QWidget>

namespace tobrin {

class ChipButton;
class MasterSwitchChip;
class ProfileDockPresenter;
class ProfileDockWidget;

// The strip along the top of the studio window: the mark and title, the profile dock, and the quick controls.
class HeaderBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;

    HeaderBar(ProfileDockPresenter &dock, QuickControlsPresenter &controls, QWidget *parent = nullptr);

    ProfileDockWidget *dock() const { return m_dock; }
    MasterSwitchChip *masterSwitch() const { return m_master; }
    // The five buttons by their ids ("settings", "backgroundMode", "backlight", "sound", "resetProfile").
    ChipButton *button(const QString &id) const { return m_buttons.value(id); }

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

#pragma once

#include <QWidget>

namespace tobrin {

class ChipButton;
class BatteryCapsule;
class FooterPresenter;

// The bar along the bottom of the studio window: the battery capsule, the background-mode button in the middle
// and the keyboard-settings link at the right ("footerBackgroundMode" and "keyboardSettings").
class FooterBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;

    explicit FooterBar(FooterPresenter &presenter, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    FooterPresenter &m_presenter;
    BatteryCapsule *m_battery;
    ChipButton *m_background;
    ChipButton *m_keyboardSettings;
};

} // namespace tobrin

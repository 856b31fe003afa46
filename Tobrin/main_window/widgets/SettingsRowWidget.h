#pragma once

#include <QHash>
#include <QWidget>

namespace tobrin {

class ChipButton;
class GroupSwitchCard;
class SettingsRowPresenter;

// The row above the drawn keyboard: the legend at the left; the two group switches, Settings and "Restore
// Defaults" at the right.
class SettingsRowWidget : public QWidget {
    Q_OBJECT
public:
    explicit SettingsRowWidget(SettingsRowPresenter &presenter, QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void refresh();
    void fitToWidth();

    SettingsRowPresenter &m_presenter;
    QHash<QString, GroupSwitchCard *> m_cards;
    QHash<QString, ChipButton *> m_buttons;
};

} // namespace tobrin

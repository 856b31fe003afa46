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

    // Short of room, the chip shows the dot and the switch and says its words in the tooltip.
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    // Never squeezed: the header makes it compact instead.
    QSize minimumSizeHint() const override { return sizeHint(); }
    QSize sizeHintWhen(bool compact) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    QuickControlsPresenter &m_presenter;
    QuickControlsPresenter::MasterSwitch m_state;
    ToggleSwitch *m_toggle;
    bool m_compact = false;
};

} // namespace tobrin

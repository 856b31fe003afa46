#pragma once

#include "Tobrin/view_kit/Srgb.h"

#include <QAbstractButton>
#include <QVariantAnimation>

namespace tobrin {

// A setting's switch: checkable, with its label hidden. Its state changes at once; the knob follows with a short
// spring. A click emits clicked(bool) with the new state; setChecked from the store does not.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget *parent = nullptr);

    void setOnColour(const Srgb &colour);
    const Srgb &onColour() const { return m_onColour; }
    // Draws the switch smaller about its centre; the room it takes stays that of the full-size switch.
    void setDrawScale(double scale);
    double drawScale() const { return m_scale; }
    // Where the knob is drawn now, 0 (off) to 1 (on).
    double knobPosition() const { return m_position; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    void animateKnob();

    Srgb m_onColour;
    double m_position = 0.0;
    double m_scale = 1.0;
    QVariantAnimation m_animation;
};

} // namespace tobrin

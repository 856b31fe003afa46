/*
 * Paints a switch from a knob position that an animation moves towards the checked state. A change
 * of state reaches animateKnob through the toggled signal or checkStateSet; each animated value is
 * stored and asks for a repaint. Only the picture lags, since isChecked already gives the new
 * state.
 */
#include "Tobrin/view_kit/widgets/ToggleSwitch.h"

#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/SpringEasing.h"

#include <QPainter>

namespace tobrin {

ToggleSwitch::ToggleSwitch(QWidget *parent)
    : QAbstractButton(parent)
    , m_onColour(palette::systemGreen)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::TabFocus);
    // Being a member, the animation is destroyed before QObject's destructor deletes the children,
    // so having a parent does not delete it twice.
    m_animation.setParent(this);
    m_animation.setEasingCurve(springEasingCurve<0.3, 0.8>());
    m_animation.setDuration(springDurationMs<0.3, 0.8>());
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_position = value.toDouble();
        update();
    });
    connect(this, &QAbstractButton::toggled, this, [this] { animateKnob(); });
}

void ToggleSwitch::setOnColour(const Srgb &colour)
{
    m_onColour = colour;
    update();
}

void ToggleSwitch::setDrawScale(double scale)
{
    m_scale = scale;
    update();
}

QSize ToggleSwitch::sizeHint() const { return paint::kToggleSize.toSize(); }

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QSizeF drawn = paint::kToggleSize * m_scale;
    const QPointF centre = QRectF(QPointF(0, 0), paint::kToggleSize).center();
    paint::toggleSwitch(painter, QRectF(centre - QPointF(drawn.width(), drawn.height()) / 2.0, drawn), m_position,
        m_onColour, isEnabled());
}

// Covers setChecked while signals are blocked, when toggled is not heard. If both arrive, the
// second only restarts the animation from where the knob stands.
void ToggleSwitch::checkStateSet() { animateKnob(); }

void ToggleSwitch::nextCheckState() { setChecked(!isChecked()); }

void ToggleSwitch::animateKnob()
{
    const double target = isChecked() ? 1.0 : 0.0;
    if (!isVisible()) {
        // Nothing to watch: the picture takes the state at once.
        m_animation.stop();
        m_position = target;
        update();
        return;
    }
    m_animation.stop();
    // Starting from the drawn position keeps a quick reversal smooth: switched off at 0.4, the
    // knob runs from 0.4 to 0 without a jump.
    m_animation.setStartValue(m_position);
    m_animation.setEndValue(target);
    m_animation.start();
}

} // namespace tobrin

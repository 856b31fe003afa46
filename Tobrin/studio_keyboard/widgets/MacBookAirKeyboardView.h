#pragma once

#include "Tobrin/studio_keyboard/KeyboardModel.h"
#include "Tobrin/view_kit/widgets/ShownRefresh.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>

class QVariantAnimation;

namespace tobrin {

// The drawn keyboard of the studio window: one widget that paints the chassis, the well and all 78 keys from the
// keyboard's model in one paint event, with its own hit testing. It forwards clicks and the pointer to the model,
// shows each key's tooltip, and repaints only the keys whose look changed. The selection is the model's at once;
// its spring is only the picture (the selected key's scale and the callout fading in). The widget takes the width
// its layout gives it and sets its height from the key height. Off screen it only notes that the model changed (a
// key pressed, a binding made) and catches up when it is shown.
class MacBookAirKeyboardView : public QWidget {
    Q_OBJECT

public:
    explicit MacBookAirKeyboardView(KeyboardModel &model, QWidget *parent = nullptr);
    ~MacBookAirKeyboardView() override;

    KeyboardModel &model() const { return m_model; }
    // A key's resting rectangle in the widget's coordinates.
    QRectF keyRect(int keyIndex) const;
    // The key under a point of the widget; none in the gaps, on the chassis and on the callout's bubble alone.
    std::optional<int> keyAt(QPointF point) const;
    // The tooltip the widget shows at a point (plain text); empty where none is shown.
    QString toolTipAt(QPointF point) const;
    // The callout's rectangle in the widget's coordinates; empty while no F-key is selected.
    QRectF calloutRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void modelChanged();
    void selectionChanged();
    void fitHeight();
    QPointF origin() const;
    QRectF dirtyRect(int keyIndex) const;
    double pictureScale(int keyIndex, const KeyLook &look) const;
    void paintChassis(QPainter &painter) const;
    void paintCallout(QPainter &painter) const;

    KeyboardModel &m_model;
    ShownRefresh m_modelChanged;
    std::array<KeyLook, kStudioKeyCount> m_looks {};
    std::optional<Srgb> m_wellTint;
    double m_containerWidth = 0.0;
    QStringList m_calloutLines;
    std::optional<int> m_calloutKey;
    std::optional<int> m_pointerKey; // the key the pointer is on, as this widget last told the model
    std::optional<int> m_pressedOn; // where the left button went down
    // The selection spring, as a picture: the newly selected key grows to its scale and its callout fades in,
    // while the one let go shrinks back.
    QPointer<QVariantAnimation> m_selectionSpring;
    double m_springProgress = 1.0;
    bool m_springRunning = false;
    std::optional<int> m_selectedIndex;
    std::optional<int> m_deselectedIndex;
};

} // namespace tobrin

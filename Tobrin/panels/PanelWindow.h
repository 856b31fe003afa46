#pragma once

#include <QPointF>
#include <QRectF>

namespace tobrin {

// The floating window a panel manager drives: borderless, above ordinary windows, drawing only its hosted view.
// Frames are in screen points with the origin at the bottom left of the primary display, y growing upwards.
class PanelWindow {
public:
    virtual ~PanelWindow() = default;

    virtual QRectF frame() const = 0;
    // Moves and sizes the window and redisplays it at once.
    virtual void setFrame(const QRectF &frame) = 0;
    virtual void setAlpha(double alpha) = 0;
    // Fades to the alpha over the time; only the picture, nobody waits for it.
    virtual void animateAlpha(double alpha, double seconds) = 0;
    // Puts the window on screen in front of every other and gives it the keyboard.
    virtual void makeKeyAndOrderFront() = 0;
    // Puts the window back on screen in front, leaving the keyboard where it is.
    virtual void orderFront() = 0;
    // Takes the window off the screen; it stays alive and can come back.
    virtual void orderOut() = 0;
    virtual bool isOnScreen() const = 0;
};

} // namespace tobrin

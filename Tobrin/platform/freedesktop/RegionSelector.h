#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <optional>

namespace tobrin::freedesktop {

// A full-screen overlay over a still picture of the screen, on which the user drags out the area to capture.
// Releasing the mouse picks the area; Escape, or a click without a drag, cancels.
class RegionSelector : public QWidget {
    Q_OBJECT

public:
    explicit RegionSelector(QImage screen);

    // The area between two corners, whichever way it was dragged.
    static QRect areaBetween(QPoint from, QPoint to);

Q_SIGNALS:
    // The area picked, in the picture's pixels.
    void picked(const QRect &area);
    void cancelled();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // An area of the overlay in the picture's pixels.
    QRect pixelsOf(const QRect &area) const;
    void finish(std::optional<QRect> area);

    QImage m_screen;
    QPoint m_from;
    QPoint m_to;
    bool m_dragging = false;
    bool m_done = false;
};

} // namespace tobrin::freedesktop

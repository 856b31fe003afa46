#pragma once

#include <QPointer>
#include <QWidget>

namespace tobrin {

// Draws a ring around the control that has the keyboard focus in its window, so that what Space or Return would
// act on is in sight. It lies over the control, inside the widget it is given, lets every click through, and shows
// nothing while the focus is outside that widget or on its home for typing.
class FocusRing : public QWidget {
    Q_OBJECT
public:
    FocusRing(QWidget &over, const QWidget &home);

    // The control ringed now; none when no ring shows.
    QWidget *target() const { return m_target; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow(QWidget *focused);
    void watchPlace(QWidget *target, bool watch);
    void place();

    const QWidget &m_home;
    QPointer<QWidget> m_target;
    // Where the ring is drawn, in the parent's coordinates.
    QRect m_ring;
};

} // namespace tobrin

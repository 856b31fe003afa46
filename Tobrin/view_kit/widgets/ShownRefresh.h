#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace tobrin {

// A widget's refresh that waits while the widget is off screen: a change heard meanwhile is only noted, and the
// widget refreshes once when it is shown again. A kept window that is hidden then measures, lays out and paints
// nothing however often its presenters change.
class ShownRefresh : public QObject {
public:
    ShownRefresh(QWidget &widget, std::function<void()> refresh);

    // Refreshes now while the widget is shown, else once at its next show.
    void request();
    // A change is waiting for the widget to be shown.
    bool isPending() const { return m_pending; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_widget;
    std::function<void()> m_refresh;
    bool m_pending = false;
};

} // namespace tobrin

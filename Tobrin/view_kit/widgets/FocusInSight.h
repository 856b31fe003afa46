#pragma once

#include <QObject>

class QWidget;

namespace tobrin {

// Keeps the control that Tab or Shift+Tab reaches in a window in sight: every scroll area around it scrolls it into
// view before a key can act on it. Qt does so only when the focus moves within one scroll area, not when Tab comes
// into a list from outside it.
class FocusInSight : public QObject {
    Q_OBJECT
public:
    explicit FocusInSight(QWidget &window);
    ~FocusInSight() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_window;
};

} // namespace tobrin

#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace tobrin {

// Keeps a window's keyboard focus on a control the user chose, by a click or with Tab, and otherwise on the
// window's home for typing. Qt itself hands the focus to the first control in tab order when the window becomes
// active without one, and to the next control when the focused one is hidden or disabled; Space or Return would
// then act on a control nobody chose.
class FocusHome : public QObject {
    Q_OBJECT
public:
    // The home takes the focus by a click too; it is the window's focus until the user chooses another control.
    explicit FocusHome(QWidget &home);
    ~FocusHome() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isInHomeWindow(const QWidget &widget) const;

    QWidget &m_home;
    // The control the user last put the focus on; none while the home has it.
    QPointer<QWidget> m_chosen;
    // The control that had the focus lost it by going away (hidden or disabled): the Tab that Qt sends the focus
    // on with is not the user's.
    bool m_leftByGoing = false;
};

} // namespace tobrin

#include "Tobrin/view_kit/widgets/FocusHome.h"

#include <QApplication>
#include <QFocusEvent>

namespace tobrin {

FocusHome::FocusHome(QWidget &home)
    : QObject(&home)
    , m_home(home)
{
    if (m_home.focusPolicy() == Qt::NoFocus)
        m_home.setFocusPolicy(Qt::ClickFocus);
    // Every widget's focus events, not only those of widgets made so far: the window's cards come and go.
    qApp->installEventFilter(this);
}

FocusHome::~FocusHome() { qApp->removeEventFilter(this); }

bool FocusHome::isInHomeWindow(const QWidget &widget) const { return widget.window() == m_home.window(); }

bool FocusHome::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::FocusIn && type != QEvent::FocusOut && type != QEvent::Show)
        return false;
    if (!watched->isWidgetType())
        return false;
    auto &widget = static_cast<QWidget &>(*watched);
    if (type == QEvent::Show) {
        // Shown without a focus widget, the window would give its first control the focus when it is activated.
        if (&widget == m_home.window() && !widget.focusWidget())
            m_home.setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!isInHomeWindow(widget))
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    if (type == QEvent::FocusOut) {
        m_leftByGoing = reason == Qt::TabFocusReason && (!widget.isVisible() || !widget.isEnabled());
        return false;
    }

    const bool going = std::exchange(m_leftByGoing, false);
    if (&widget == &m_home || m_home.isAncestorOf(&widget)) {
        m_chosen = nullptr;
        return false;
    }
    const bool byUser = reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason
        || ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && !going);
    if (byUser) {
        m_chosen = &widget;
        return false;
    }
    // Coming back to the window, or after a popup, the chosen control keeps the focus; anything else Qt picked
    // goes home.
    if (&widget != m_chosen) {
        m_chosen = nullptr;
        if (m_home.isVisible() && m_home.isEnabled())
            m_home.setFocus(Qt::OtherFocusReason);
    }
    return false;
}

} // namespace tobrin

#include "Tobrin/view_kit/widgets/ShownRefresh.h"

#include <QEvent>
#include <QWidget>

namespace tobrin {

ShownRefresh::ShownRefresh(QWidget &widget, std::function<void()> refresh)
    : QObject(&widget)
    , m_widget(widget)
    , m_refresh(std::move(refresh))
{
    widget.installEventFilter(this);
}

void ShownRefresh::request()
{
    if (!m_widget.isVisible()) {
        m_pending = true;
        return;
    }
    m_pending = false;
    m_refresh();
}

bool ShownRefresh::eventFilter(QObject *watched, QEvent *event)
{
    // A widget is shown with its window too: each widget in the window hears Show before the window is mapped.
    if (watched == &m_widget && event->type() == QEvent::Show && m_pending) {
        m_pending = false;
        m_refresh();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tobrin

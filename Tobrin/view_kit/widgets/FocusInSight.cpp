#include "Tobrin/view_kit/widgets/FocusInSight.h"

#include "Tobrin/view_kit/widgets/WidgetVisibility.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

namespace tobrin {

namespace {

// Room kept around the control for the focus ring drawn outside its edge.
constexpr int kRingRoom = 4;

} // namespace

FocusInSight::FocusInSight(QWidget &window)
    : QObject(&window)
    , m_window(window)
{
    // Every widget's focus events: the window's controls come and go.
    qApp->installEventFilter(this);
}

FocusInSight::~FocusInSight() { qApp->removeEventFilter(this); }

bool FocusInSight::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::FocusIn || !watched->isWidgetType())
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason)
        return false;
    auto &widget = static_cast<QWidget &>(*watched);
    if (widget.window() != m_window.window())
        return false;
    WidgetVisibility::scrollIntoView(widget, widget.rect().adjusted(-kRingRoom, -kRingRoom, kRingRoom, kRingRoom));
    return false;
}

} // namespace tobrin

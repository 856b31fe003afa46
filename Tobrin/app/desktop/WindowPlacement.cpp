#include "Tobrin/app/desktop/WindowPlacement.h"

#include <algorithm>

namespace tobrin {

namespace {

QSize room(const QRect &workArea, const QMargins &frame)
{
    return QSize(workArea.width() - frame.left() - frame.right(), workArea.height() - frame.top() - frame.bottom());
}

} // namespace

QSize WindowPlacement::openingSize(QSize ideal, QSize minimum, const QRect &workArea, const QMargins &frame)
{
    if (workArea.isEmpty())
        return ideal.expandedTo(minimum);
    return ideal.boundedTo(room(workArea, frame)).expandedTo(minimum);
}

QRect WindowPlacement::keptInside(const QRect &content, QSize minimum, const QRect &workArea, const QMargins &frame)
{
    if (workArea.isEmpty())
        return content;
    const QSize size = content.size().boundedTo(room(workArea, frame)).expandedTo(minimum);
    const QRect framed = QRect(content.topLeft(), size).marginsAdded(frame);
    // The far edges first, then the near ones, so a window too large for the area keeps its title bar on screen.
    const int left = std::max(std::min(framed.left(), workArea.right() + 1 - framed.width()), workArea.left());
    const int top = std::max(std::min(framed.top(), workArea.bottom() + 1 - framed.height()), workArea.top());
    return QRect(QPoint(left + frame.left(), top + frame.top()), size);
}

} // namespace tobrin

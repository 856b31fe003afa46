#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace tobrin {

// Where the studio window stands on a screen: its content's size and position such that the whole window, its
// title bar and borders counted, lies inside the screen's work area (the screen less its panels) wherever it can.
class WindowPlacement {
public:
    // The content's size on opening: the ideal size where the framed window fits the work area, else the largest
    // that fits, never below the minimum.
    static QSize openingSize(QSize ideal, QSize minimum, const QRect &workArea, const QMargins &frame);
    // The content's geometry with the framed window moved (and shrunk down to the minimum) into the work area; a
    // window already inside stays where it is. A window larger than the work area keeps its top-left corner in it.
    static QRect keptInside(const QRect &content, QSize minimum, const QRect &workArea, const QMargins &frame);
};

} // namespace tobrin

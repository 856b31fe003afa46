#pragma once

#include "Tobrin/view_kit/ApplicationListModel.h"

class QPainter;
class QRectF;

namespace tobrin {

// One installed application in the open-application card's list: its icon, name and id (or path), tinted with a
// checkmark when it is the chosen one.
class ApplicationRowPainter {
public:
    static constexpr int kHeight = 34;
    static constexpr int kSpacing = 2;

    static void paint(QPainter &painter, const QRectF &area, const ApplicationListRow &row);
};

} // namespace tobrin

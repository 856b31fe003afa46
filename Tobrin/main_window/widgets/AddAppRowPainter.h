#pragma once

#include "Tobrin/view_kit/ApplicationListModel.h"

class QPainter;
class QRectF;

namespace tobrin {

// One application of the add-application sheet: its icon, name and id, and a plus sign.
class AddAppRowPainter {
public:
    static constexpr int kHeight = 44;
    static constexpr int kSpacing = 4;

    static void paint(QPainter &painter, const QRectF &area, const ApplicationListRow &row);
};

} // namespace tobrin

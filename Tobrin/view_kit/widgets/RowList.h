#pragma once

#include <QMargins>

class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace tobrin {

// A scrolling column of rows without frame or horizontal bar, through which the background of what holds it
// shows. Rows go into `column` before its closing stretch.
struct RowList {
    QScrollArea *area;
    QVBoxLayout *column;

    static RowList make(QWidget *parent, const QMargins &margins, int spacing);
};

} // namespace tobrin

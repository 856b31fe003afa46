#pragma once

#include "Tobrin/view_kit/ApplicationListModel.h"

#include <QListView>
#include <QMargins>

#include <functional>

class QPainter;

namespace tobrin {

// A scrolling list of installed applications that paints only the rows in sight, so a list of ten thousand opens
// and follows a search at once. Each row is painted by the given function into its rectangle; the rows stand in a
// column with the margins around it and the spacing between them, without frame or horizontal bar, and the
// background of what holds the list shows through. A click on a row chooses it; its tooltip gives its texts whole.
class ApplicationListView : public QListView {
    Q_OBJECT
public:
    using PaintRow = std::function<void(QPainter &, const QRectF &, const ApplicationListRow &)>;

    ApplicationListView(QWidget *parent, const QMargins &margins, int spacing, int rowHeight, PaintRow paintRow);

    ApplicationListModel &rows() { return m_model; }
    const ApplicationListModel &rows() const { return m_model; }
    // The rectangle a row is painted in, in the viewport's coordinates (empty for a position out of range).
    QRect rowRect(int position) const;
    // The height that shows `count` rows whole, with the margins and the spacing between them.
    int contentHeight(int count) const;
    // The tooltip of the row at the point of the viewport: its name and its line under it whole, as a row may show
    // them cut short; none off the rows.
    QString toolTipAt(const QPoint &point) const;

protected:
    bool viewportEvent(QEvent *event) override;

Q_SIGNALS:
    // A row was clicked.
    void rowChosen(const tobrin::ApplicationListRow &row);

private:
    ApplicationListModel m_model;
    QMargins m_margins;
    int m_spacing;
    int m_rowHeight;
};

} // namespace tobrin

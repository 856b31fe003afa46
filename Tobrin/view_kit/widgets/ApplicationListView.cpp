/*
 * Shows application rows from a model it owns, through a delegate that hands each visible row to
 * the caller's paint function. The view and the delegate hold the same margins, spacing and row
 * height, and the rectangle painted must equal the one rowRect reports, since tooltips are tested
 * against it. Top and bottom margins lie outside the scrolled viewport, while side margins and the
 * gap under a row are cut from each item's own rectangle.
 */
#include "Tobrin/view_kit/widgets/ApplicationListView.h"

#include "Tobrin/view_kit/widgets/DarkChrome.h"
#include "Tobrin/view_kit/widgets/PlainToolTip.h"

#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

// Every row is as high as the next and painted by the list's own function, inside the list's side margins and
// above the spacing that follows it.
class RowDelegate : public QStyledItemDelegate {
public:
    RowDelegate(
        QObject *parent, const QMargins &margins, int spacing, int rowHeight, ApplicationListView::PaintRow paintRow)
        : QStyledItemDelegate(parent)
        , m_margins(margins)
        , m_spacing(spacing)
        , m_rowHeight(rowHeight)
        , m_paintRow(std::move(paintRow))
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        // The gap is part of the item's height, so 40 high rows with a spacing of 4 stand 44
        // apart.
        return { option.rect.width(), m_rowHeight + m_spacing };
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The cast is unchecked: the view must keep its own ApplicationListModel set directly,
        // with no proxy model between.
        const auto *model = static_cast<const ApplicationListModel *>(index.model());
        const QRectF area = QRectF(option.rect).adjusted(m_margins.left(), 0, -m_margins.right(), -m_spacing);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Keeps long texts or large icons of the paint function out of the margins and the
        // neighbouring rows.
        painter->setClipRect(area);
        m_paintRow(*painter, area, model->row(index.row()));
        painter->restore();
    }

private:
    QMargins m_margins;
    int m_spacing;
    int m_rowHeight;
    ApplicationListView::PaintRow m_paintRow;
};

} // namespace

ApplicationListView::ApplicationListView(
    QWidget *parent, const QMargins &margins, int spacing, int rowHeight, PaintRow paintRow)
    : QListView(parent)
    , m_model(this)
    , m_margins(margins)
    , m_spacing(spacing)
    , m_rowHeight(rowHeight)
{
    setObjectName(u"list"_s);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chrome::darkScrollBars(*this);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // One wheel or arrow step is half a row, as scrolling goes by pixel.
    verticalScrollBar()->setSingleStep(rowHeight / 2);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    // One height for all: only the rows in sight are measured and painted.
    setUniformItemSizes(true);
    setLayoutMode(QListView::SinglePass);
    // Only top and bottom are taken here; the sides are left to the delegate, so they must not be
    // added a second time.
    setViewportMargins(0, margins.top(), 0, margins.bottom());
    setAutoFillBackground(false);
    // The viewport is a widget of its own and would otherwise still fill itself over the holder's
    // background.
    viewport()->setAutoFillBackground(false);
    viewport()->setCursor(Qt::PointingHandCursor);
    setItemDelegate(new RowDelegate(this, margins, spacing, rowHeight, std::move(paintRow)));
    setModel(&m_model);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            Q_EMIT rowChosen(m_model.row(index.row()));
    });
}

QRect ApplicationListView::rowRect(int position) const
{
    if (position < 0 || position >= m_model.rowCount())
        return {};
    // The same cut as in the delegate's paint; change both together.
    return visualRect(m_model.index(position)).adjusted(m_margins.left(), 0, -m_margins.right(), -m_spacing);
}

QString ApplicationListView::toolTipAt(const QPoint &point) const
{
    const QModelIndex index = indexAt(point);
    // An item also covers its side margins and the gap below it, so the point must lie in the
    // painted part as well.
    if (!index.isValid() || !rowRect(index.row()).contains(point))
        return {};
    const ApplicationListRow &row = m_model.row(index.row());
    return plainToolTip(row.detail.isEmpty() ? row.app.name : row.app.name + u'\n' + row.detail);
}

bool ApplicationListView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = toolTipAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport());
        // Handled here in both cases, so the base class doesn't ask the delegate for a tooltip.
        return true;
    }
    return QListView::viewportEvent(event);
}

int ApplicationListView::contentHeight(int count) const
{
    if (count <= 0)
        return 0;
    // Every row brings a gap, and the last one's is taken off again. With margins of 8, rows of 40
    // and a spacing of 4, three rows need 8 + 3 * 44 - 4 + 8 = 144.
    return m_margins.top() + count * (m_rowHeight + m_spacing) - m_spacing + m_margins.bottom();
}

} // namespace tobrin

#pragma once

#include "Tobrin/main_window/StatusSectionPresenter.h"
#include "Tobrin/view_kit/widgets/ShownRefresh.h"

#include <QList>
#include <QRectF>
#include <QWidget>

namespace tobrin {

// The engine's status capsule and the counts row under the drawn keyboard, painted in one piece. Its height
// follows whether the capsule is there. While it is off screen it only notes that its presenter changed, and
// shows the latest state when it is shown; a new status repaints only the capsule.
class StatusSectionWidget : public QWidget {
    Q_OBJECT
public:
    explicit StatusSectionWidget(StatusSectionPresenter &presenter, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    // The row with the item that names the profile shortened to a letter and the ellipsis.
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    // Measures the row's items, once for each row the presenter gives.
    void measureRow();
    void layoutParts();
    double capsuleHeight() const;
    double rowHeight() const;

    StatusSectionPresenter &m_presenter;
    ShownRefresh m_refresh;
    std::optional<StatusSectionPresenter::Capsule> m_capsule;
    QList<StatusSectionPresenter::RowItem> m_row;
    // Each item's width whole; the row's width with every item whole, and with the item that names the profile at
    // its least.
    QList<double> m_itemWidths;
    double m_rowWidth = 0.0;
    double m_leastRowWidth = 0.0;
    QRectF m_capsuleRect;
    QList<QRectF> m_itemRects;
};

} // namespace tobrin

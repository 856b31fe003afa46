#pragma once

#include "Tobrin/main_window/StatusSectionPresenter.h"

#include <QList>
#include <QRectF>
#include <QWidget>

namespace tobrin {

// The engine's status capsule and the counts row under the drawn keyboard, painted in one piece. Its height
// follows whether the capsule is there.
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
    void layoutParts();
    double capsuleHeight() const;
    double rowHeight() const;
    // The row's width with every item whole, and with the item that names the profile at its least.
    double rowWidth() const;
    double leastRowWidth() const;

    StatusSectionPresenter &m_presenter;
    std::optional<StatusSectionPresenter::Capsule> m_capsule;
    QList<StatusSectionPresenter::RowItem> m_row;
    QRectF m_capsuleRect;
    QList<QRectF> m_itemRects;
};

} // namespace tobrin

#pragma once

#include "Tobrin/view_kit/Badge.h"

#include <QWidget>

namespace tobrin {

// Shows one badge at its natural size. Given less room, it narrows and its text ends in an ellipsis, with the
// whole text as its tooltip.
class BadgeWidget : public QWidget {
    Q_OBJECT
public:
    explicit BadgeWidget(QWidget *parent = nullptr);

    void setBadge(const Badge &badge);
    const Badge &badge() const { return m_badge; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Whether its text is cut short now.
    bool isElided() const { return width() < sizeHint().width(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Badge m_badge;
};

} // namespace tobrin

#pragma once

#include "Tobrin/view_kit/Badge.h"

#include <QWidget>

namespace tobrin {

// Shows one badge at its natural size.
class BadgeWidget : public QWidget {
    Q_OBJECT
public:
    explicit BadgeWidget(QWidget *parent = nullptr);

    void setBadge(const Badge &badge);
    const Badge &badge() const { return m_badge; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Badge m_badge;
};

} // namespace tobrin

#pragma once

#include "Tobrin/main_window/FooterPresenter.h"

#include <QWidget>

namespace tobrin {

// The battery level, its symbol and a signal symbol on a dark chip; not a button.
class BatteryCapsule : public QWidget {
    Q_OBJECT
public:
    explicit BatteryCapsule(QWidget *parent = nullptr);

    void setBattery(const FooterPresenter::Battery &battery);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    FooterPresenter::Battery m_battery;
};

} // namespace tobrin

#pragma once

#include <QWidget>

namespace tobrin {

// The colour legend left of the settings row: a customizable key's swatch and a customized key's.
class LegendCard : public QWidget {
    Q_OBJECT
public:
    explicit LegendCard(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace tobrin

#pragma once

#include <QAbstractButton>

namespace tobrin {

// The picker's test button: a symbol and a short text in black on a mint gradient, across the width it is given.
// Every one on screen shows the panel's one message at the same time.
class TestActionButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TestActionButton(QWidget *parent = nullptr);

    void setSymbol(const QString &name);
    const QString &symbol() const { return m_symbol; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
};

} // namespace tobrin

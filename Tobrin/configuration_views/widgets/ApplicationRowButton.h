#pragma once

#include "Tobrin/configuration_views/OpenApplicationCardPresenter.h"

#include <QAbstractButton>

namespace tobrin {

// One installed application in the open-application card's list: its icon, name and id (or path), tinted with a
// checkmark when it is the chosen one; a click anywhere on it chooses it.
class ApplicationRowButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 34;

    explicit ApplicationRowButton(QWidget *parent = nullptr);

    void setRow(const OpenApplicationCardPresenter::Row &row);
    const OpenApplicationCardPresenter::Row &row() const { return m_row; }

    QSize sizeHint() const override { return { 300, kHeight }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    OpenApplicationCardPresenter::Row m_row {};
};

} // namespace tobrin

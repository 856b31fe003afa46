#pragma once

#include "Tobrin/main_window/InstalledAppRecord.h"

#include <QAbstractButton>

namespace tobrin {

// One application of the add-application sheet: its icon, name and id, and a plus sign; a click anywhere on it
// chooses it.
class AddAppRowButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;

    explicit AddAppRowButton(QWidget *parent = nullptr);

    void setRecord(const InstalledAppRecord &record);
    const InstalledAppRecord &record() const { return m_record; }

    QSize sizeHint() const override { return { 400, kHeight }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    InstalledAppRecord m_record;
};

} // namespace tobrin

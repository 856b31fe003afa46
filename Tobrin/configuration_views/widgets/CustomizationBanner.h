#pragma once

#include "Tobrin/configuration_views/ActionPickerPresenter.h"

#include <QWidget>

class QLabel;

namespace tobrin {

// The band under the picker's header that says whether the key is customized and whether that is active.
class CustomizationBanner : public QWidget {
    Q_OBJECT
public:
    explicit CustomizationBanner(QWidget *parent = nullptr);

    void apply(const ActionPickerPresenter::Banner &banner);
    const ActionPickerPresenter::Banner &banner() const { return m_banner; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ActionPickerPresenter::Banner m_banner {};
    QLabel *m_first = nullptr;
    QLabel *m_second = nullptr;
};

} // namespace tobrin

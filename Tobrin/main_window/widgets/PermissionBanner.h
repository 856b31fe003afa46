#pragma once

#include <QWidget>

namespace tobrin {

class SettingsRowPresenter;

// The orange strip under the header while the Accessibility permission is missing, with the button that asks for
// it again.
class PermissionBanner : public QWidget {
    Q_OBJECT
public:
    explicit PermissionBanner(SettingsRowPresenter &presenter, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace tobrin

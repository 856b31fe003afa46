#pragma once

#include "Tobrin/app/settings/widgets/BackgroundSettingsSheet.h"

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace tobrin {

class MainContentPresenter;
class PermissionBanner;
class PickerPanel;
class StudioPresenters;

// The studio window's content: the main column (header, permission banner, settings row, drawn keyboard, status,
// footer) and, while a key is selected, the panel that configures it at the right. It draws what the studio's
// presenters say and keeps only the window's transient state; the sheets it opens get fresh presenters from them.
class MainContentView : public QWidget {
    Q_OBJECT
public:
    // A keyboard other than the drawn studio keyboard, built by whoever knows it; it follows and sets the
    // presenter's selected key itself. None: the window draws the studio keyboard.
    using KeyboardFactory = std::function<QWidget *(MainContentPresenter &content, QWidget *parent)>;

    explicit MainContentView(
        StudioPresenters &presenters, const KeyboardFactory &keyboard = {}, QWidget *parent = nullptr);
    ~MainContentView() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void updateSelection();
    void updateBanner();
    void updateBackgroundSettings(bool shown);
    void updateAddAppSheet(bool shown);
    void finishPickerEditing();

    StudioPresenters &m_presenters;
    MainContentPresenter &m_content;

    PermissionBanner *m_banner = nullptr;
    QWidget *m_divider = nullptr;
    // The action picker's panel beside the keyboard; hidden while no key is selected.
    PickerPanel *m_sidePanel = nullptr;
    QPointer<BackgroundSettingsSheet> m_settingsSheet;
    QPointer<QDialog> m_addAppSheet;
    // Where a press on the window's background began, until it becomes a drag or ends.
    std::optional<QPoint> m_pressAt;
};

} // namespace tobrin

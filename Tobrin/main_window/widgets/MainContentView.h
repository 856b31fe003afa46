#pragma once

#include "Tobrin/app/settings/widgets/BackgroundSettingsSheet.h"
#include "Tobrin/main_window/MainWindowServices.h"
#include "Tobrin/model/FKey.h"

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace tobrin {

class FooterBar;
class FooterPresenter;
class HeaderBar;
class KeyboardTactileEngine;
class MainContentPresenter;
class PermissionBanner;
class PickerPanel;
class ProfileDockPresenter;
class QuickControlsPresenter;
class SettingsRowPresenter;
class SettingsRowWidget;
class StatusSectionPresenter;
class StatusSectionWidget;

// The studio window's content: the main column (header, permission banner, settings row, drawn keyboard, status,
// footer) and, while a key is selected, the panel that configures it at the right. It keeps only the window's
// transient state; every lasting change goes through the shared objects.
class MainContentView : public QWidget {
    Q_OBJECT
public:
    // The pieces of other views the window hosts, built by whoever knows them. A keyboard given here follows and
    // sets the presenter's selected key itself; without one the window draws the studio keyboard. The
    // add-application sheet sets the flag back when it closes; without it the add button opens nothing.
    struct Parts {
        std::function<QWidget *(MainContentPresenter &content, QWidget *parent)> keyboard;
        std::function<QDialog *(QWidget *parent)> addAppSheet;
    };

    MainContentView(
        const MainWindowServices &services, KeyboardTactileEngine &tactile, Parts parts, QWidget *parent = nullptr);
    ~MainContentView() override;

    MainContentPresenter &presenter() const { return *m_content; }
    QuickControlsPresenter &quickControls() const { return *m_controlsPresenter; }
    SettingsRowPresenter &settingsRowPresenter() const { return *m_settingsPresenter; }
    FooterPresenter &footerPresenter() const { return *m_footerPresenter; }
    HeaderBar *header() const { return m_header; }
    SettingsRowWidget *settingsRow() const { return m_settingsRow; }
    StatusSectionWidget *statusSection() const { return m_status; }
    FooterBar *footer() const { return m_footer; }
    PermissionBanner *permissionBanner() const { return m_banner; }
    // The action picker's panel beside the keyboard; hidden while no key is selected.
    PickerPanel *sidePanel() const { return m_sidePanel; }
    BackgroundSettingsSheet *backgroundSettingsSheet() const { return m_settingsSheet; }
    QDialog *addAppSheet() const { return m_addAppSheet; }
    QWidget *keyboard() const { return m_keyboard; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QWidget *makeDrawnKeyboard(KeyboardTactileEngine &tactile, QWidget *parent);
    void updateSelection();
    void updateBanner();
    void updateBackgroundSettings(bool shown);
    void updateAddAppSheet(bool shown);

    std::unique_ptr<MainContentPresenter> m_content;
    std::unique_ptr<ProfileDockPresenter> m_dockPresenter;
    std::unique_ptr<QuickControlsPresenter> m_controlsPresenter;
    std::unique_ptr<SettingsRowPresenter> m_settingsPresenter;
    std::unique_ptr<StatusSectionPresenter> m_statusPresenter;
    std::unique_ptr<FooterPresenter> m_footerPresenter;

    HeaderBar *m_header = nullptr;
    PermissionBanner *m_banner = nullptr;
    SettingsRowWidget *m_settingsRow = nullptr;
    QWidget *m_keyboard = nullptr;
    StatusSectionWidget *m_status = nullptr;
    FooterBar *m_footer = nullptr;
    QWidget *m_divider = nullptr;
    PickerPanel *m_sidePanel = nullptr;
    QPointer<BackgroundSettingsSheet> m_settingsSheet;
    QPointer<QDialog> m_addAppSheet;
    // Where a press on the window's background began, until it becomes a drag or ends.
    std::optional<QPoint> m_pressAt;
    std::function<QDialog *(QWidget *parent)> m_addAppSheetFactory;
};

} // namespace tobrin

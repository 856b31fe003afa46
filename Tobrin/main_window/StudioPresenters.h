#pragma once

#include "Tobrin/main_window/MainWindowServices.h"
#include "Tobrin/main_window/PickerFactory.h"
#include "Tobrin/model/FKey.h"

#include <QObject>

#include <memory>

namespace tobrin {

class ActionPickerPresenter;
class AddAppSheetPresenter;
class BackgroundSettingsPresenter;
class FooterPresenter;
class KeyboardModel;
class KeyboardTactileEngine;
class MainContentPresenter;
class ProfileDockPresenter;
class QuickControlsPresenter;
class SettingsRowPresenter;
class StatusSectionPresenter;

// The studio window's presenters, built once over the long-lived objects by whoever composes the program (the
// desktop program when the window first opens, the scenario runner, the tests). The widgets receive their
// presenter from here and never see the services; what exists only while a sheet or a picker is open is made
// here on demand, so it starts afresh each time.
class StudioPresenters : public QObject, public PickerFactory {
    Q_OBJECT
public:
    StudioPresenters(const MainWindowServices &services, KeyboardTactileEngine &tactile, QObject *parent = nullptr);
    ~StudioPresenters() override;

    MainContentPresenter &content() const { return *m_content; }
    ProfileDockPresenter &dock() const { return *m_dock; }
    QuickControlsPresenter &quickControls() const { return *m_quickControls; }
    SettingsRowPresenter &settingsRow() const { return *m_settingsRow; }
    StatusSectionPresenter &status() const { return *m_status; }
    FooterPresenter &footer() const { return *m_footer; }
    // The drawn keyboard's model; it reads and toggles the window's selection.
    KeyboardModel &keyboard() const { return *m_keyboard; }

    // The picker beside the keyboard, for the key first shown; its close button clears the selection once the
    // press is over.
    std::unique_ptr<ActionPickerPresenter> makePicker(FKey key) override;
    std::unique_ptr<BackgroundSettingsPresenter> makeBackgroundSettings();
    // Scans the installed applications off the main thread each time a sheet starts one.
    std::unique_ptr<AddAppSheetPresenter> makeAddAppSheet();

private:
    MainWindowServices m_services;
    std::unique_ptr<MainContentPresenter> m_content;
    std::unique_ptr<ProfileDockPresenter> m_dock;
    std::unique_ptr<QuickControlsPresenter> m_quickControls;
    std::unique_ptr<SettingsRowPresenter> m_settingsRow;
    std::unique_ptr<StatusSectionPresenter> m_status;
    std::unique_ptr<FooterPresenter> m_footer;
    std::unique_ptr<KeyboardModel> m_keyboard;
};

} // namespace tobrin

#include "Tobrin/main_window/StudioPresenters.h"

#include "Tobrin/app/settings/BackgroundSettingsPresenter.h"
#include "Tobrin/configuration_views/ActionPickerPresenter.h"
#include "Tobrin/main_window/AddAppSheetPresenter.h"
#include "Tobrin/main_window/FooterPresenter.h"
#include "Tobrin/main_window/MainContentPresenter.h"
#include "Tobrin/main_window/ProfileDockPresenter.h"
#include "Tobrin/main_window/QuickControlsPresenter.h"
#include "Tobrin/main_window/SettingsRowPresenter.h"
#include "Tobrin/main_window/StatusSectionPresenter.h"
#include "Tobrin/platform/Scheduler.h"
#include "Tobrin/studio_keyboard/KeyboardModel.h"

#include <QPointer>

namespace tobrin {

StudioPresenters::StudioPresenters(const MainWindowServices &services, KeyboardTactileEngine &tactile, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_content(std::make_unique<MainContentPresenter>(services.interception))
    , m_dock(std::make_unique<ProfileDockPresenter>(services.profile, *m_content))
    , m_quickControls(std::make_unique<QuickControlsPresenter>(
          services.profile, services.interception, services.fnHelper, services.bgManager, tactile, *m_content))
    , m_settingsRow(std::make_unique<SettingsRowPresenter>(
          services.profile, services.fnHelper, services.accessibility, *m_content))
    , m_status(std::make_unique<StatusSectionPresenter>(services.profile, services.interception, services.statusLine))
    , m_footer(std::make_unique<FooterPresenter>(
          services.batteryHelper, services.bgManager, *m_content, services.workspace, services.statusLine))
    , m_keyboard(std::make_unique<KeyboardModel>(services.profile, tactile, m_content->selection()))
{
}

StudioPresenters::~StudioPresenters() = default;

std::unique_ptr<ActionPickerPresenter> StudioPresenters::makePicker(FKey key)
{
    const MainWindowServices &s = m_services;
    auto picker
        = std::make_unique<ActionPickerPresenter>(s.profile, s.usage, s.executor, s.shortcutPlayer, s.scheduler, key,
            PickerSources {
                .applicationFolders = &s.applicationFolders, .keyReader = s.keyReader, .keyGrabs = s.keyGrabs });
    // The close button is pressed inside the picker, which goes once that press is over.
    connect(picker.get(), &ActionPickerPresenter::closeRequested, m_content.get(), [this] {
        m_services.scheduler.nextTurn([content = QPointer<MainContentPresenter>(m_content.get())] {
            if (content)
                content->selection().clear();
        });
    });
    return picker;
}

std::unique_ptr<BackgroundSettingsPresenter> StudioPresenters::makeBackgroundSettings()
{
    return std::make_unique<BackgroundSettingsPresenter>(m_services.profile, m_services.bgManager, m_services.fnHelper);
}

std::unique_ptr<AddAppSheetPresenter> StudioPresenters::makeAddAppSheet()
{
    return std::make_unique<AddAppSheetPresenter>(
        m_services.profile, m_services.applicationFolders, m_services.scheduler);
}

} // namespace tobrin

#include "Tobrin/main_window/MainContentPresenter.h"

#include "Tobrin/engine/EventTapManager.h"

namespace tobrin {

MainContentPresenter::MainContentPresenter(const MainWindowServices &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{
    connect(&m_services.eventManager, &EventTapManager::hasAccessibilityPermissionChanged, this,
        &MainContentPresenter::permissionBannerChanged);
}

void MainContentPresenter::setShowAddAppSheet(bool shown)
{
    if (shown == m_showAddAppSheet)
        return;
    m_showAddAppSheet = shown;
    Q_EMIT showAddAppSheetChanged(shown);
}

void MainContentPresenter::setShowBackgroundSettings(bool shown)
{
    if (shown == m_showBackgroundSettings)
        return;
    m_showBackgroundSettings = shown;
    Q_EMIT showBackgroundSettingsChanged(shown);
}

bool MainContentPresenter::showsPermissionBanner() const
{
    return !m_services.eventManager.hasAccessibilityPermission();
}

} // namespace tobrin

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

void MainContentPresenter::clickKey(FKey key)
{
    if (m_selectedKey == key)
        m_selectedKey.reset();
    else
        m_selectedKey = key;
    Q_EMIT selectedKeyChanged();
}

void MainContentPresenter::closePicker()
{
    if (!m_selectedKey)
        return;
    m_selectedKey.reset();
    Q_EMIT selectedKeyChanged();
}

void MainContentPresenter::selectKey(std::optional<FKey> key)
{
    if (key == m_selectedKey)
        return;
    m_selectedKey = key;
    Q_EMIT selectedKeyChanged();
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

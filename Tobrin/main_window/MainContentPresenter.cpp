/*
 * Keeps the open state of the window's two sheets and relays the permission state. The setters
 * store before they signal, so a slot reads the new value, and they ignore an equal one, which
 * ends any feedback loop. The banner is read from the engine's state on each call.
 */
#include "Tobrin/main_window/MainContentPresenter.h"

#include "Tobrin/engine/InterceptionState.h"

namespace tobrin {

MainContentPresenter::MainContentPresenter(const InterceptionState &interception, QObject *parent)
    : QObject(parent)
    , m_interception(interception)
{
    connect(&m_interception, &InterceptionState::hasAccessibilityPermissionChanged, this,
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

bool MainContentPresenter::showsPermissionBanner() const { return !m_interception.hasAccessibilityPermission(); }

} // namespace tobrin

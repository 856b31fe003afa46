/*
 * Gives the bottom bar its values and carries out its clicks. Nothing is cached: battery() and
 * backgroundButton() read their sources on each call, and changed() tells the view to call them
 * again. The two actions go to the main content's sheet flag and to the workspace.
 */
#include "Tobrin/main_window/FooterPresenter.h"

#include "Tobrin/app/BackgroundBehavior.h"
#include "Tobrin/app/BackgroundModeManager.h"
#include "Tobrin/app/BatteryHelper.h"
#include "Tobrin/engine/StatusLine.h"
#include "Tobrin/main_window/MainContentPresenter.h"
#include "Tobrin/platform/Workspace.h"
#include "Tobrin/view_kit/Palette.h"

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

FooterPresenter::FooterPresenter(BatteryHelper &battery, BackgroundModeManager &bgManager,
    MainContentPresenter &content, Workspace &workspace, StatusLine &statusLine, QObject *parent)
    : QObject(parent)
    , m_battery(battery)
    , m_bgManager(bgManager)
    , m_content(content)
    , m_workspace(workspace)
    , m_statusLine(statusLine)
{
    // The braced list compiles only while its signals share one type, so a signal with other
    // parameters needs its own connect().
    for (auto signal : { &BatteryHelper::percentageChanged, &BatteryHelper::isChargingChanged })
        connect(&m_battery, signal, this, &FooterPresenter::changed);
    for (auto signal : { &BackgroundModeManager::startupDockModeChanged, &BackgroundModeManager::behaviorChanged })
        connect(&m_bgManager, signal, this, &FooterPresenter::changed);
}

FooterPresenter::Battery FooterPresenter::battery() const
{
    // Shown as reported, also outside 0 to 100.
    return Battery { QString::number(m_battery.percentage()) % u'%', m_battery.batteryIcon(),
        u"antenna.radiowaves.left.and.right"_s };
}

FooterPresenter::BackgroundButton FooterPresenter::backgroundButton() const
{
    // Each mode other than hideFromDock reads as OFF, and the behaviour's tag is then left out.
    const bool hidden = m_bgManager.startupDockMode() == StartupDockMode::hideFromDock;
    return BackgroundButton { .symbol = hidden ? u"bolt.shield.fill"_s : u"dock.rectangle"_s,
        .text = hidden ? u"Background: "_s % tag(m_bgManager.behavior()) % u" (Zero Power)"_s : u"Background: OFF"_s,
        .stroke = hidden ? palette::mintTeal.withOpacity(0.25) : palette::white.withOpacity(0.06),
        .tooltip = u"Configure background execution and Dock behavior"_s };
}

void FooterPresenter::openBackgroundSettings() { m_content.setShowBackgroundSettings(true); }

void FooterPresenter::openKeyboardSettings()
{
    const QUrl url(keyboardSettingsUrl.toString());
    // An invalid URL stops the test before the workspace is asked; both failures end in the same
    // message.
    if (!url.isValid() || !m_workspace.openURL(url))
        m_statusLine.showFailure(noKeyboardSettingsText.toString());
}

} // namespace tobrin

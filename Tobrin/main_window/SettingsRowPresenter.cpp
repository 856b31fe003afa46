#include "Tobrin/main_window/SettingsRowPresenter.h"

#include "Tobrin/engine/AccessibilityHelper.h"
#include "Tobrin/engine/FnKeyModeHelper.h"
#include "Tobrin/main_window/MainContentPresenter.h"
#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/view_kit/Palette.h"

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

using palette::mintTeal;
using palette::white;

} // namespace

SettingsRowPresenter::SettingsRowPresenter(KeyProfile &profile, FnKeyModeHelper &fnHelper,
    AccessibilityHelper &accessibility, MainContentPresenter &content, QObject *parent)
    : QObject(parent)
    , m_profile(profile)
    , m_fnHelper(fnHelper)
    , m_accessibility(accessibility)
    , m_content(content)
{
    for (auto signal : { &KeyProfile::interceptionEnabledChanged, &KeyProfile::functionKeysEnabledChanged,
             &KeyProfile::otherKeysEnabledChanged })
        connect(&m_profile, signal, this, &SettingsRowPresenter::changed);
}

QList<SettingsRowPresenter::GroupCard> SettingsRowPresenter::groupCards() const
{
    const bool master = m_profile.isInterceptionEnabled();
    const auto card = [master](Group group, QString id, QString symbol, QString label, QString tooltip, bool on) {
        const bool lit = master && on;
        return GroupCard { .group = group,
            .id = std::move(id),
            .symbol = std::move(symbol),
            .label = std::move(label),
            .tooltip = std::move(tooltip),
            .switchOn = on,
            .switchEnabled = master,
            .lit = lit,
            .symbolColour = lit ? mintTeal : white.withOpacity(0.4),
            .labelColour = lit ? white : white.withOpacity(0.55),
            .fill = white.withOpacity(lit ? 0.06 : 0.02),
            .stroke = lit ? mintTeal.withOpacity(0.35) : white.withOpacity(0.08) };
    };
    return {
        card(Group::functionKeys, u"functionKeys"_s, u"f.cursive"_s, u"F1–F12"_s,
            u"Toggle Function Keys (F1–F12). When deactivated, Apple defaults (brightness, volume, etc.) run."_s,
            m_profile.isFunctionKeysEnabled()),
        card(Group::otherKeys, u"otherKeys"_s, u"command.square"_s, u"Other Keys"_s,
            u"Toggle Rest of Custom Keys (Caps Lock, Right ⌥/⌘, Globe, §, F13–F19). When deactivated, native macOS "
            u"behaviors run."_s,
            m_profile.isOtherKeysEnabled()),
    };
}

QList<SettingsRowPresenter::Button> SettingsRowPresenter::buttons() const
{
    return {
        Button { .id = u"openSettings"_s,
            .symbol = u"slider.horizontal.3"_s,
            .text = u"Settings"_s,
            .content = white.withOpacity(0.8),
            .fill = white.withOpacity(0.05),
            .tooltip = u"Open Tobrin Settings & Keyboard Flexibility..."_s },
        Button { .id = u"restoreDefaults"_s,
            .symbol = u"applelogo"_s,
            .text = u"Restore Defaults"_s,
            .content = white.withOpacity(0.75),
            .fill = white.withOpacity(0.04),
            .tooltip = u"Restore physical MacBook keyboard to 100% Apple factory defaults"_s },
    };
}

void SettingsRowPresenter::setGroupSwitch(Group group, bool on)
{
    if (group == Group::otherKeys) {
        m_profile.setOtherKeysEnabled(on);
        return;
    }
    m_profile.setFunctionKeysEnabled(on);
    if (!on)
        m_fnHelper.restoreAppleDefaults();
}

void SettingsRowPresenter::openSettings() { m_content.setShowBackgroundSettings(true); }

void SettingsRowPresenter::restoreDefaults()
{
    m_profile.setInterceptionEnabled(false);
    m_fnHelper.restoreAppleDefaults();
}

void SettingsRowPresenter::authorize() { m_accessibility.openAccessibilitySettings(); }

} // namespace tobrin

/*
 * Builds the chips of the quick controls and acts on their clicks. chips() asks chip() for each
 * control, which starts from the shared look of chipBase() and overwrites what differs; the master
 * chip takes its look from masterSwitch(). State is read live from the profile, the engine, the
 * background manager and the tactile engine, whose signals are joined into one changed(). The
 * actions return nothing to show, so the view learns of their effect by asking for the chips
 * again.
 */
#include "Tobrin/main_window/QuickControlsPresenter.h"

#include "Tobrin/app/BackgroundBehavior.h"
#include "Tobrin/app/BackgroundModeManager.h"
#include "Tobrin/engine/FnKeyModeHelper.h"
#include "Tobrin/engine/InterceptionState.h"
#include "Tobrin/main_window/MainContentPresenter.h"
#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/studio_keyboard/KeyboardTactileEngine.h"
#include "Tobrin/view_kit/Palette.h"

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

using palette::mintTeal;
using palette::white;

// Above this the drawn keyboard counts as lit.
constexpr double kBacklightLitAbove = 0.05;

// Fills every field named here, so a case in chip() states only its differences. The master chip
// keeps the empty symbol, and the sound and reset chips keep the empty text. Chips start enabled;
// only the reset chip changes that.
QuickControlsPresenter::Chip chipBase(QuickControlsPresenter::Control control, QString id)
{
    return QuickControlsPresenter::Chip { .control = control,
        .id = std::move(id),
        .symbol = {},
        .symbolColour = {},
        .text = {},
        .textColour = white.withOpacity(0.85),
        .fill = white.withOpacity(0.05),
        .stroke = white.withOpacity(0.08),
        .cornerRadius = 7.0,
        .horizontalPadding = 8.0,
        .verticalPadding = 5.0,
        .tooltip = {},
        .enabled = true };
}

} // namespace

QuickControlsPresenter::QuickControlsPresenter(KeyProfile &profile, const InterceptionState &interception,
    FnKeyModeHelper &fnHelper, BackgroundModeManager &bgManager, KeyboardTactileEngine &tactile,
    MainContentPresenter &content, QObject *parent)
    : QObject(parent)
    , m_profile(profile)
    , m_interception(interception)
    , m_fnHelper(fnHelper)
    , m_bgManager(bgManager)
    , m_tactile(tactile)
    , m_content(content)
{
    // The mappings matter as well as the profile: the reset chip is enabled by whether there are
    // any, and its tooltip names the current profile.
    for (auto signal : { &KeyProfile::interceptionEnabledChanged, &KeyProfile::currentProfileChanged,
             &KeyProfile::profileMappingsChanged })
        connect(&m_profile, signal, this, &QuickControlsPresenter::changed);
    // The engine can start or stop while the master switch stays as it is, and the dot must
    // follow.
    connect(&m_interception, &InterceptionState::isRunningChanged, this, &QuickControlsPresenter::changed);
    for (auto signal : { &BackgroundModeManager::startupDockModeChanged, &BackgroundModeManager::behaviorChanged })
        connect(&m_bgManager, signal, this, &QuickControlsPresenter::changed);
    for (auto signal : { &KeyboardTactileEngine::soundEnabledChanged, &KeyboardTactileEngine::backlightLevelChanged })
        connect(&m_tactile, signal, this, &QuickControlsPresenter::changed);
}

QuickControlsPresenter::Chip QuickControlsPresenter::chip(Control control) const
{
    switch (control) {
    case Control::settings: {
        Chip c = chipBase(control, u"settings"_s);
        c.symbol = u"gearshape.fill"_s;
        c.symbolColour = mintTeal;
        c.text = u"Settings"_s;
        c.fill = white.withOpacity(0.04);
        c.stroke = mintTeal.withOpacity(0.25);
        c.cornerRadius = 8.0;
        c.tooltip = u"Open Tobrin Settings & Keyboard Flexibility..."_s;
        return c;
    }
    case Control::backgroundMode: {
        const bool hidden = m_bgManager.startupDockMode() == StartupDockMode::hideFromDock;
        Chip c = chipBase(control, u"backgroundMode"_s);
        c.symbol = hidden ? u"menubar.rectangle"_s : u"dock.rectangle"_s;
        c.symbolColour = hidden ? mintTeal : white.withOpacity(0.45);
        c.text = u"Background"_s;
        c.fill = white.withOpacity(hidden ? 0.06 : 0.03);
        c.stroke = hidden ? mintTeal.withOpacity(0.35) : white.withOpacity(0.08);
        c.cornerRadius = 8.0;
        const QString mode = m_bgManager.startupDockMode() == StartupDockMode::showInDock
            ? u"Off (Standard Dock)"_s
            : title(m_bgManager.behavior());
        c.tooltip = u"Background Running Mode: "_s % mode % u" • Click to configure"_s;
        return c;
    }
    case Control::master: {
        // Read once, so the text, colours and tooltip agree with each other. The dot's colour and
        // glow are not copied into the chip; they come from masterSwitch() alone.
        const MasterSwitch m = masterSwitch();
        Chip c = chipBase(control, u"master"_s);
        c.text = m.text;
        c.textColour = m.textColour;
        c.fill = m.fill;
        c.stroke = m.stroke;
        c.cornerRadius = 10.0;
        c.verticalPadding = 4.0;
        c.tooltip = m.tooltip;
        return c;
    }
    case Control::backlight: {
        // The comparison is strict, so a level equal to the threshold counts as unlit, while the
        // text still shows the percentage the tactile engine reports.
        const bool lit = m_tactile.backlightLevel() > kBacklightLitAbove;
        Chip c = chipBase(control, u"backlight"_s);
        c.symbol = lit ? u"light.recessed.fill"_s : u"light.recessed"_s;
        c.symbolColour = lit ? mintTeal : white.withOpacity(0.4);
        c.text = m_tactile.backlightPercentText();
        c.tooltip = u"Keyboard Backlight: "_s % m_tactile.backlightPercentText() % u" (Click to cycle)"_s;
        return c;
    }
    case Control::sound: {
        const bool on = m_tactile.isSoundEnabled();
        Chip c = chipBase(control, u"sound"_s);
        c.symbol = on ? u"speaker.wave.2.fill"_s : u"speaker.slash.fill"_s;
        c.symbolColour = on ? mintTeal : white.withOpacity(0.4);
        c.horizontalPadding = 6.0;
        c.verticalPadding = 6.0;
        c.tooltip = on ? u"Key Click Sound: Active (Click to Mute)"_s : u"Key Click Sound: Muted (Click to Unmute)"_s;
        return c;
    }
    case Control::resetProfile: {
        // The same test guards resetProfile(), so the chip is disabled exactly when a click would
        // do nothing.
        const bool any = !m_profile.currentMappings().empty();
        Chip c = chipBase(control, u"resetProfile"_s);
        c.symbol = u"arrow.counterclockwise"_s;
        c.symbolColour = white.withOpacity(any ? 0.85 : 0.22);
        c.horizontalPadding = 0.0;
        c.verticalPadding = 0.0;
        c.tooltip = u"Reset all function keys for "_s % m_profile.currentProfile().name() % u" to Apple defaults"_s;
        c.enabled = any;
        return c;
    }
    }
    // Each case above returns, so only a value without a case gets here, and that is undefined
    // behaviour. A new control needs a case above as well as an entry in chips().
    Q_UNREACHABLE();
}

QList<QuickControlsPresenter::Chip> QuickControlsPresenter::chips() const
{
    QList<Chip> out;
    // This list sets the order of the chips; the enum's own order plays no part.
    for (Control c : { Control::settings, Control::backgroundMode, Control::master, Control::backlight, Control::sound,
             Control::resetProfile })
        out.append(chip(c));
    return out;
}

// The text, fill and stroke follow the user's setting, while the dot also needs the engine. With
// the switch on and the engine stopped, the chip reads "Custom Keys" beside a grey dot without a
// glow.
QuickControlsPresenter::MasterSwitch QuickControlsPresenter::masterSwitch() const
{
    const bool on = m_profile.isInterceptionEnabled();
    // The dot says whether keys are really taken now, which also needs the engine's taps.
    const bool live = on && m_interception.isRunning();
    return MasterSwitch { .on = on,
        .dotColour = live ? mintTeal : palette::systemGray.withOpacity(0.5),
        .dotGlows = live,
        .text = on ? u"Custom Keys"_s : u"Apple Defaults"_s,
        .textColour = on ? white : white.withOpacity(0.65),
        .fill = white.withOpacity(on ? 0.06 : 0.03),
        .stroke = on ? mintTeal.withOpacity(0.35) : white.withOpacity(0.08),
        .tooltip = on ? u"Tobrin active: Custom keys trigger"_s : u"Tobrin off: Apple factory defaults active"_s };
}

// Raises the same flag as the footer's background button, so both open one sheet.
void QuickControlsPresenter::openSettings() { m_content.setShowBackgroundSettings(true); }

void QuickControlsPresenter::setMaster(bool on)
{
    // The setting changes first, so the restore is asked for only after the profile has been told
    // to stop intercepting. Turning the switch on makes no call to the Fn helper. An unchanged
    // value is not filtered here: a second setMaster(false) asks for the restore again.
    m_profile.setInterceptionEnabled(on);
    if (!on)
        m_fnHelper.restoreAppleDefaults();
}

void QuickControlsPresenter::cycleBacklight() { m_tactile.cycleBacklight(); }

void QuickControlsPresenter::toggleSound() { m_tactile.toggleSound(); }

void QuickControlsPresenter::resetProfile()
{
    // Tested here too, so a call that does not come from the chip also leaves a profile without
    // mappings alone.
    if (m_profile.currentMappings().empty())
        return;
    m_profile.resetCurrentProfileToDefaults();
}

} // namespace tobrin

/*
 * Turns the key profile, the startup settings and the selected tab into values ready to draw, and
 * passes the sheet's edits on to the objects that hold them. Each read computes its result anew,
 * so nothing here can go stale. The switch and mode setters emit nothing themselves: the model's
 * own change signal is forwarded as changed(), on which a view reads again. The profile, the
 * manager and the helper are held by reference and must outlive the presenter.
 */
#include "Tobrin/app/settings/BackgroundSettingsPresenter.h"

#include "Tobrin/app/BackgroundModeManager.h"
#include "Tobrin/engine/FnKeyModeHelper.h"
#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/view_kit/Palette.h"

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

using palette::mintTeal;
using palette::white;

// Views onto string literals, which live as long as the program, so the table can be constexpr;
// they become QString only when handed out.
struct TabInfo {
    SettingsTab tab;
    QStringView id;
    QStringView buttonTitle;
    QStringView buttonSymbol;
    QStringView headerSymbol;
    QStringView headerTitle;
    QStringView headerSubtitle;
};

// Rows must stand in the order of SettingsTab's values, because info() uses the value as the
// index. The tab bar walks the same table, so this is also the order of the buttons.
constexpr TabInfo kTabs[] = {
    { SettingsTab::keyboardFlexibility, u"keyboardTab", u"Keyboard Flexibility", u"keyboard.fill",
        u"slider.horizontal.3", u"Keyboard Flexibility & Controls",
        u"Activate or deactivate keyboard portions while preserving customizations" },
    { SettingsTab::backgroundAndStartup, u"startupTab", u"Background & Startup", u"bolt.shield.fill", u"powersleep",
        u"Background & Startup Settings", u"Choose how Tobrin behaves when you start your Mac" },
};

// The index is not checked: a tab without a row would read past the end of the table. The returned
// reference stays valid because the table is static.
const TabInfo &info(SettingsTab tab) { return kTabs[static_cast<std::size_t>(tab)]; }

struct CardInfo {
    BackgroundSettingsPresenter::Card card;
    QStringView id;
    QStringView title;
    QStringView description;
};

// The same index rule as for kTabs: master is row 0, functionKeys row 1, otherKeys row 2. A row
// out of place would give one card another card's texts without any error.
constexpr CardInfo kCards[] = {
    { BackgroundSettingsPresenter::Card::master, u"master", u"Activate Tobrin App",
        u"Master switch to activate or deactivate custom key interception across macOS. When paused, Apple factory "
        u"defaults run." },
    { BackgroundSettingsPresenter::Card::functionKeys, u"functionKeys", u"Function Keys (F1–F12)",
        u"Toggle and deactivate all function keys from F1 to F12. When deactivated, Apple defaults (brightness, "
        u"media, volume) are active." },
    { BackgroundSettingsPresenter::Card::otherKeys, u"otherKeys", u"Rest of Custom Keys",
        u"Toggle and deactivate Caps Lock, Right ⌥, Right ⌘, Globe/Fn, §, and F13–F19. When deactivated, original "
        u"macOS behaviors run." },
};

const CardInfo &info(BackgroundSettingsPresenter::Card card) { return kCards[static_cast<std::size_t>(card)]; }

Badge statusBadge(bool master)
{
    return Badge { .text = master ? u"MASTER ACTIVE"_s : u"PAUSED"_s,
        .foreground = master ? mintTeal : white.withOpacity(0.5),
        .background = master ? mintTeal.withOpacity(0.15) : white.withOpacity(0.08),
        .font = { 8.5, FontWeight::black } };
}

// The number is shown whatever it is, and only the colour tells zero apart: 0 gives a grey "0
// Customized", 1 or more a mint badge. The count does not depend on whether the group is switched
// on.
Badge countBadge(int count)
{
    const bool any = count >= 1;
    return Badge { .text = u"%1 Customized"_s.arg(count),
        .foreground = any ? mintTeal : white.withOpacity(0.45),
        .background = any ? mintTeal.withOpacity(0.15) : white.withOpacity(0.06),
        .font = { 8.5, FontWeight::heavy } };
}

Badge masterOffBadge()
{
    return Badge { .text = u"MASTER OFF"_s,
        .foreground = palette::systemOrange,
        .background = palette::systemOrange.withOpacity(0.12),
        .font = { 8.0, FontWeight::bold },
        .horizontalPadding = 4.0,
        .verticalPadding = 1.0,
        .cornerRadius = 3.0 };
}

} // namespace

BackgroundSettingsPresenter::BackgroundSettingsPresenter(
    KeyProfile &profile, BackgroundModeManager &bgManager, FnKeyModeHelper &fnHelper, QObject *parent)
    : QObject(parent)
    , m_profile(profile)
    , m_bgManager(bgManager)
    , m_fnHelper(fnHelper)
{
    // A braced list in a range-for needs one common type, so it can hold only signals of one class
    // with the same parameters. An edit that raises several of them emits changed() several times,
    // which costs repeated reads but gives the same result.
    for (auto signal : { &KeyProfile::currentProfileChanged, &KeyProfile::availableProfilesChanged,
             &KeyProfile::profileMappingsChanged, &KeyProfile::interceptionEnabledChanged,
             &KeyProfile::functionKeysEnabledChanged, &KeyProfile::otherKeysEnabledChanged })
        connect(&m_profile, signal, this, &BackgroundSettingsPresenter::changed);
    // These pointers belong to another class and so have another type, which is why they need a
    // list of their own.
    for (auto signal : { &BackgroundModeManager::openAtStartupChanged, &BackgroundModeManager::startupDockModeChanged })
        connect(&m_bgManager, signal, this, &BackgroundSettingsPresenter::changed);
}

void BackgroundSettingsPresenter::selectTab(SettingsTab tab)
{
    // Without this return, a press on the open tab would make the whole sheet refresh for nothing.
    if (tab == m_selectedTab)
        return;
    m_selectedTab = tab;
    Q_EMIT changed();
}

BackgroundSettingsPresenter::Header BackgroundSettingsPresenter::header() const
{
    const TabInfo &tab = info(m_selectedTab);
    return Header { tab.headerSymbol.toString(), tab.headerTitle.toString(), tab.headerSubtitle.toString() };
}

QList<BackgroundSettingsPresenter::TabButton> BackgroundSettingsPresenter::tabButtons() const
{
    QList<TabButton> out;
    for (const TabInfo &tab : kTabs) {
        const bool selected = tab.tab == m_selectedTab;
        out.append(TabButton { tab.tab, tab.buttonTitle.toString(), tab.buttonSymbol.toString(), selected,
            selected ? palette::black : white.withOpacity(0.7), selected ? mintTeal : white.withOpacity(0.05) });
    }
    return out;
}

Srgb BackgroundSettingsPresenter::statusIndicatorColor() const
{
    // The master switch is tested first, since a group switch can still read on while the master
    // is off and would otherwise turn the dot mint. With the master on, one active group is enough
    // for mint; orange means that both are off.
    if (!m_profile.isInterceptionEnabled())
        return palette::systemGray.withOpacity(0.6);
    if (m_profile.isFunctionKeysEnabled() || m_profile.isOtherKeysEnabled())
        return mintTeal;
    return palette::systemOrange;
}

QString BackgroundSettingsPresenter::statusSummaryText() const
{
    // This tab's line depends on the stored Dock mode alone, even when opening at startup is off.
    if (m_selectedTab == SettingsTab::backgroundAndStartup) {
        return m_bgManager.startupDockMode() == StartupDockMode::hideFromDock
            ? u"Running in Background (Hidden from Dock)"_s
            : u"Standard Dock Mode Active"_s;
    }
    if (!m_profile.isInterceptionEnabled())
        return u"Tobrin Deactivated • Apple Factory Defaults Active"_s;
    const bool functionKeys = m_profile.isFunctionKeysEnabled();
    const bool otherKeys = m_profile.isOtherKeysEnabled();
    if (functionKeys && otherKeys)
        return u"All Custom Keys Active (F1–F12 + Other Keys)"_s;
    if (functionKeys)
        return u"Function Keys (F1–F12) Active • Other Keys Deactivated"_s;
    if (otherKeys)
        return u"Other Keys Active • Function Keys (F1–F12) Deactivated"_s;
    // Reached only with the master on and both groups off; a master that is off has returned its
    // own text above.
    return u"All Portions Deactivated • Apple Factory Defaults Active"_s;
}

BackgroundSettingsPresenter::ToggleCard BackgroundSettingsPresenter::card(Card which) const
{
    const bool master = m_profile.isInterceptionEnabled();
    const CardInfo &text = info(which);
    // The values follow the field order of ToggleCard. Symbol, badges and the three colours start
    // empty and are filled below; switchEnabled starts true, and the master card keeps it so that
    // it can be switched on again.
    ToggleCard out { which, {}, 19.0, text.title.toString(), text.description.toString(), {}, false, false, true, {},
        {}, {} };
    switch (which) {
    case Card::master:
        out.switchOn = master;
        out.active = master;
        out.symbol = master ? u"bolt.fill"_s : u"bolt.slash.fill"_s;
        out.symbolSize = 20.0;
        out.badges = { statusBadge(master) };
        break;
    case Card::functionKeys:
        out.switchOn = m_profile.isFunctionKeysEnabled();
        out.symbol = u"f.cursive"_s;
        out.badges = { countBadge(m_profile.customizedFunctionKeysCount()) };
        break;
    case Card::otherKeys:
        out.switchOn = m_profile.isOtherKeysEnabled();
        out.symbol = u"command.square.fill"_s;
        out.badges = { countBadge(m_profile.customizedOtherKeysCount()) };
        break;
    }
    // A group counts as active only if its own switch and the master are both on. With function
    // keys on and the master off, switchOn stays true, but active and switchEnabled are false and
    // "MASTER OFF" follows the count badge: the card shows its stored setting, dimmed and locked.
    if (which != Card::master) {
        out.active = out.switchOn && master;
        out.switchEnabled = master;
        if (!master)
            out.badges.append(masterOffBadge());
    }
    // The colours follow active, not switchOn, so a group paused by the master looks dim although
    // its switch is on.
    out.outline = out.active ? mintTeal.withOpacity(0.35) : white.withOpacity(0.08);
    out.discFill = out.active ? mintTeal.withOpacity(0.18) : white.withOpacity(0.05);
    out.symbolColour = out.active ? mintTeal : white.withOpacity(0.4);
    return out;
}

QList<BackgroundSettingsPresenter::ToggleCard> BackgroundSettingsPresenter::cards() const
{
    return { card(Card::master), card(Card::functionKeys), card(Card::otherKeys) };
}

void BackgroundSettingsPresenter::setSwitch(Card which, bool on)
{
    switch (which) {
    case Card::master:
        m_profile.setInterceptionEnabled(on);
        break;
    case Card::functionKeys:
        // The group switches cannot be operated while the master switch is off.
        if (!m_profile.isInterceptionEnabled())
            return;
        m_profile.setFunctionKeysEnabled(on);
        break;
    case Card::otherKeys:
        if (!m_profile.isInterceptionEnabled())
            return;
        // Returns instead of breaking, because this group has no part in the function-key mode
        // restored below.
        m_profile.setOtherKeysEnabled(on);
        return;
    }
    // Only the master and function-key cards get here, and the profile has already been written by
    // then. A function-key request made while the master is off has returned earlier and restores
    // nothing.
    if (!on)
        m_fnHelper.restoreAppleDefaults();
}

BackgroundSettingsPresenter::StartupCard BackgroundSettingsPresenter::startupCard() const
{
    const bool on = m_bgManager.openAtStartup();
    // The badge names the default, not the current state, so it stays mint when the switch is off;
    // only the three colours after it follow the switch.
    return StartupCard { on,
        Badge { .text = u"Default: ON"_s,
            .foreground = mintTeal,
            .background = mintTeal.withOpacity(0.15),
            .font = { 9.0, FontWeight::black } },
        on ? mintTeal.withOpacity(0.35) : white.withOpacity(0.08),
        on ? mintTeal.withOpacity(0.18) : white.withOpacity(0.05), on ? mintTeal : white.withOpacity(0.4) };
}

void BackgroundSettingsPresenter::setOpenAtStartup(bool on) { m_bgManager.setOpenAtStartup(on); }

bool BackgroundSettingsPresenter::showsDockBehaviorSection() const { return m_bgManager.openAtStartup(); }

QList<BackgroundSettingsPresenter::ModeCard> BackgroundSettingsPresenter::modeCards() const
{
    QList<ModeCard> out;
    for (StartupDockMode mode : allCases<StartupDockMode>()) {
        // Selection is compared with the manager's current mode on each call, so a choice shows
        // only once the manager has taken it.
        const bool selected = mode == m_bgManager.startupDockMode();
        out.append(ModeCard { mode, title(mode), icon(mode), subtitle(mode),
            Badge { .text = tag(mode),
                .foreground = selected ? mintTeal : white.withOpacity(0.5),
                .background = selected ? mintTeal.withOpacity(0.2) : white.withOpacity(0.08),
                .font = { 8.0, FontWeight::heavy } },
            selected, selected ? mintTeal.withOpacity(0.5) : white.withOpacity(0.06), selected ? 1.5 : 1.0,
            selected ? mintTeal : white.withOpacity(0.2), selected ? mintTeal : white.withOpacity(0.7),
            selected ? white : white.withOpacity(0.85) });
    }
    return out;
}

void BackgroundSettingsPresenter::chooseMode(StartupDockMode mode) { m_bgManager.setStartupDockMode(mode); }

// Only asks for closing; whoever listens to closeRequested ends the dialog.
void BackgroundSettingsPresenter::close() { Q_EMIT closeRequested(); }

// The sheet builds object names from this id by adding a suffix: "master" becomes "masterCard" and
// "masterSwitch". Changing an id in the table therefore renames widgets.
QString BackgroundSettingsPresenter::cardId(Card card) { return info(card).id.toString(); }

QString BackgroundSettingsPresenter::tabId(SettingsTab tab) { return info(tab).id.toString(); }

} // namespace tobrin

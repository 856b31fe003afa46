/*
 * The menu is built as plain data from the current settings, and a chosen id is turned back into a
 * call on the object that owns the setting. No menu state is kept here: items() reads everything
 * afresh, and choose() checks the id against a newly built list before acting. Changes made
 * elsewhere arrive through the owners' signals and go out again as the single signal changed,
 * which tells a listener to ask for the items again.
 */
#include "Tobrin/app/MenuBarExtraPresenter.h"

#include "Tobrin/app/BackgroundModeManager.h"
#include "Tobrin/engine/AccessibilityHelper.h"
#include "Tobrin/engine/FnKeyModeHelper.h"
#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/platform/ApplicationShell.h"

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

// Separators have an empty id, and findChoosable() also rejects them by kind, so an empty id
// cannot select one.
MenuItem separator() { return MenuItem { {}, MenuItem::Kind::separator, {}, false, true, true, {} }; }

QString onOff(bool on) { return on ? u"ON"_s : u"OFF"_s; }

// The entry with the id among the items and their submenus, when it can be chosen now.
const MenuItem *findChoosable(const QList<MenuItem> &items, const QString &id)
{
    for (const MenuItem &item : items) {
        // Skipping an entry skips its children too. With Open at Startup off, the Dock modes below
        // the submenu therefore cannot be chosen, although they are themselves enabled and
        // visible.
        if (!item.visible || !item.enabled)
            continue;
        if (item.id == id && item.kind != MenuItem::Kind::separator && item.kind != MenuItem::Kind::submenu)
            return &item;
        // The search goes into the children before moving on to the next sibling. The result
        // points into the caller's list and is valid as long as that list is.
        if (const MenuItem *child = findChoosable(item.children, id))
            return child;
    }
    return nullptr;
}

} // namespace

MenuBarExtraPresenter::MenuBarExtraPresenter(BackgroundModeManager &bgManager, KeyProfile &keyProfile,
    FnKeyModeHelper &fnKeyMode, AccessibilityHelper &accessibility, ApplicationShell &shell, QObject *parent)
    : QObject(parent)
    , m_bgManager(bgManager)
    , m_keyProfile(keyProfile)
    , m_fnKeyMode(fnKeyMode)
    , m_accessibility(accessibility)
    , m_shell(shell)
{
    // The signals can share one list because they are members of the same class with the same
    // signature. The profile's signals have another pointer type and need a loop of their own.
    for (auto signal : { &BackgroundModeManager::openAtStartupChanged, &BackgroundModeManager::startupDockModeChanged,
             &BackgroundModeManager::behaviorChanged, &BackgroundModeManager::studioWindowVisibleChanged,
             &BackgroundModeManager::globalSummonShortcutEnabledChanged,
             &BackgroundModeManager::closeWindowHidesToBackgroundChanged,
             &BackgroundModeManager::zeroPowerIdleEngineChanged, &BackgroundModeManager::showMenuBarIconChanged })
        connect(&m_bgManager, signal, this, &MenuBarExtraPresenter::changed);
    for (auto signal : { &KeyProfile::currentProfileChanged, &KeyProfile::availableProfilesChanged,
             &KeyProfile::profileMappingsChanged, &KeyProfile::interceptionEnabledChanged,
             &KeyProfile::functionKeysEnabledChanged, &KeyProfile::otherKeysEnabledChanged })
        connect(&m_keyProfile, signal, this, &MenuBarExtraPresenter::changed);
}

QList<MenuItem> MenuBarExtraPresenter::items() const
{
    const bool master = m_keyProfile.isInterceptionEnabled();
    const bool functionKeys = m_keyProfile.isFunctionKeysEnabled();
    const bool otherKeys = m_keyProfile.isOtherKeysEnabled();

    QList<MenuItem> dockModes;
    for (const StartupDockMode mode : allCases<StartupDockMode>()) {
        // The id is the prefix followed by the mode's raw value, and choose() cuts the prefix off
        // to get the mode back.
        dockModes.append(MenuItem { dockModePrefix + rawValue(mode), MenuItem::Kind::toggle, title(mode),
            m_bgManager.startupDockMode() == mode, true, true, {} });
    }

    using Kind = MenuItem::Kind;
    // The label of a key group shows the effect, while its check mark shows the stored switch.
    // With the master off and function keys on, the entry reads OFF, stays checked and cannot be
    // chosen, so the stored choice is still there when the master comes back on.
    return {
        MenuItem { openStudioId.toString(), Kind::command, u"Open Tobrin Studio (⌥⌘K)"_s, false, true, true, {} },
        separator(),
        MenuItem { openAtStartupId.toString(), Kind::toggle, u"Open at Startup"_s, m_bgManager.openAtStartup(), true,
            true, {} },
        MenuItem { dockBehaviorId.toString(), Kind::submenu, u"Startup & Dock Behavior"_s, false, true,
            m_bgManager.openAtStartup(), dockModes },
        separator(),
        MenuItem { masterId.toString(), Kind::toggle,
            master ? u"Master Tobrin: ON"_s : u"Master Tobrin: OFF (Apple Defaults)"_s, master, true, true, {} },
        MenuItem { functionKeysId.toString(), Kind::toggle,
            u"Function Keys (F1–F12): "_s + onOff(functionKeys && master), functionKeys, master, true, {} },
        MenuItem { otherKeysId.toString(), Kind::toggle, u"Other Custom Keys: "_s + onOff(otherKeys && master),
            otherKeys, master, true, {} },
        separator(),
        MenuItem { restoreDefaultsId.toString(), Kind::command, u"Restore Factory Apple Keyboard Defaults"_s, false,
            true, true, {} },
        separator(),
        MenuItem { accessibilityId.toString(), Kind::command, u"Accessibility Settings..."_s, false, true, true, {} },
        separator(),
        MenuItem { quitId.toString(), Kind::command, u"Quit Tobrin"_s, false, true, true, {} },
    };
}

bool MenuBarExtraPresenter::choose(const QString &id)
{
    // Built afresh, so an id from a menu drawn earlier is judged by today's state. The list needs
    // a name of its own because item points into it.
    const QList<MenuItem> current = items();
    const MenuItem *item = findChoosable(current, id);
    if (!item)
        return false;
    // Taken before any setter runs. It has a meaning for the toggles, while the commands and Dock
    // modes ignore it.
    const bool newValue = !item->checked;

    if (id == openStudioId) {
        m_bgManager.openStudioWindow();
    } else if (id == openAtStartupId) {
        m_bgManager.setOpenAtStartup(newValue);
    } else if (id.startsWith(dockModePrefix)) {
        // The checked mode is chosen again too: it is stored and applied once more.
        if (const auto mode = fromRaw<StartupDockMode>(QStringView(id).mid(dockModePrefix.size())))
            m_bgManager.setStartupDockMode(*mode);
    } else if (id == masterId) {
        m_keyProfile.setInterceptionEnabled(newValue);
        // Switching off also hands the fn key mode back to the system's defaults, after the
        // profile has changed. Switching on makes no such call here.
        if (!newValue)
            m_fnKeyMode.restoreAppleDefaults();
    } else if (id == functionKeysId) {
        m_keyProfile.setFunctionKeysEnabled(newValue);
        if (!newValue)
            m_fnKeyMode.restoreAppleDefaults();
    } else if (id == otherKeysId) {
        m_keyProfile.setOtherKeysEnabled(newValue);
    } else if (id == restoreDefaultsId) {
        // Has the effect of switching the master off, but sets false outright instead of flipping,
        // so choosing it again cannot turn interception on.
        m_keyProfile.setInterceptionEnabled(false);
        m_fnKeyMode.restoreAppleDefaults();
    } else if (id == accessibilityId) {
        // A false result means there is no settings page to show, and the user gets a notice
        // instead.
        if (!m_accessibility.openAccessibilitySettings())
            Q_EMIT noticeRequested(noPermissionNeededText.toString());
    } else if (id == quitId) {
        m_shell.terminate();
    }
    // True says that the entry could be chosen and was passed on, not that its action succeeded.
    return true;
}

} // namespace tobrin

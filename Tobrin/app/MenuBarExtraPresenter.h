#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace tobrin {

class AccessibilityHelper;
class ApplicationShell;
class BackgroundModeManager;
class FnKeyModeHelper;
class KeyProfile;

// One entry of the menu-bar menu as it should be drawn now.
struct MenuItem {
    enum class Kind { command, toggle, submenu, separator };

    // Names the entry for menuChoose; empty for separators.
    QString id;
    Kind kind = Kind::command;
    QString text;
    bool checked = false;
    bool enabled = true;
    bool visible = true;
    QList<MenuItem> children;

    friend bool operator==(const MenuItem &, const MenuItem &) = default;
};

// The menu-bar menu: its entries built from the background mode manager and the profile store, and what choosing
// each one does. It holds no state: every build reads the current values, and changed() tells the drawing to
// rebuild whenever either object announces a change.
class MenuBarExtraPresenter : public QObject {
    Q_OBJECT
public:
    static constexpr QStringView openStudioId = u"openStudio";
    static constexpr QStringView openAtStartupId = u"openAtStartup";
    static constexpr QStringView dockBehaviorId = u"startupDockBehavior";
    static constexpr QStringView masterId = u"master";
    static constexpr QStringView functionKeysId = u"functionKeys";
    static constexpr QStringView otherKeysId = u"otherKeys";
    static constexpr QStringView restoreDefaultsId = u"restoreDefaults";
    static constexpr QStringView accessibilityId = u"accessibilitySettings";
    static constexpr QStringView quitId = u"quit";
    // The Dock mode entries are named by this prefix and the mode's raw value.
    static constexpr QStringView dockModePrefix = u"dockMode.";

    MenuBarExtraPresenter(BackgroundModeManager &bgManager, KeyProfile &keyProfile, FnKeyModeHelper &fnKeyMode,
        AccessibilityHelper &accessibility, ApplicationShell &shell, QObject *parent = nullptr);

    // The entries top to bottom, separators included, hidden ones marked so.
    QList<MenuItem> items() const;
    // Does what choosing the entry does; false for an unknown, hidden or disabled entry.
    bool choose(const QString &id);

    // Shown when the desktop needs no accessibility permission and has no settings for it.
    static constexpr QStringView noPermissionNeededText
        = u"Tobrin needs no accessibility permission on this desktop: on X11 every program may take and send keys, "
          u"so there is nothing to grant.";

Q_SIGNALS:
    void changed();
    // A message for the user, shown apart from the menu.
    void noticeRequested(const QString &text);

private:
    BackgroundModeManager &m_bgManager;
    KeyProfile &m_keyProfile;
    FnKeyModeHelper &m_fnKeyMode;
    AccessibilityHelper &m_accessibility;
    ApplicationShell &m_shell;
};

} // namespace tobrin

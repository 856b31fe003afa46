#pragma once

#include "Tobrin/app/MenuBarExtraView.h"

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

namespace tobrin::desktop {

// The program's tray icon, always present, titled "Tobrin", with the menu-bar menu as its drop-down. The menu is
// drawn anew from the menu's entries whenever they change and each time it opens.
class MenuBarExtra : public QObject {
    Q_OBJECT
public:
    explicit MenuBarExtra(MenuBarExtraView &view, QObject *parent = nullptr);

    QMenu &menu() { return m_menu; }
    QSystemTrayIcon &trayIcon() { return m_tray; }

    // The "keyboard.fill" symbol, drawn at the size asked.
    static QIcon keyboardIcon();

private:
    void rebuild();
    void fill(QMenu &menu, const QList<MenuItem> &items);

    MenuBarExtraView &m_view;
    QMenu m_menu;
    QSystemTrayIcon m_tray;
};

} // namespace tobrin::desktop

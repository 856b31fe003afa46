#pragma once

#include "Tobrin/app/MenuBarExtraPresenter.h"

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPixmap>
#include <QSystemTrayIcon>

class QMessageBox;

namespace tobrin::desktop {

// The program's tray icon, always present, titled "Tobrin", with the menu-bar menu as its drop-down. The menu is
// drawn anew from the menu's entries whenever they change and each time it opens.
class MenuBarExtra : public QObject {
    Q_OBJECT
public:
    explicit MenuBarExtra(MenuBarExtraPresenter &view, QObject *parent = nullptr);
    ~MenuBarExtra() override;

    QMenu &menu() { return m_menu; }
    QSystemTrayIcon &trayIcon() { return m_tray; }

    // The "keyboard.fill" symbol at the tray's usual sizes.
    static QIcon keyboardIcon();
    // The symbol drawn at one size, square.
    static QPixmap keyboardPixmap(int size);
    // The text as a menu shows it literally: "&" is no mnemonic marker.
    static QString asWritten(const QString &text);
    // The message box of the last notice; null until one was shown.
    QMessageBox *notice() const { return m_notice; }

private:
    void rebuild();
    void fill(QMenu &menu, const QList<MenuItem> &items);
    void showNotice(const QString &text);

    MenuBarExtraPresenter &m_view;
    QMenu m_menu;
    QSystemTrayIcon m_tray;
    QMessageBox *m_notice = nullptr;
};

} // namespace tobrin::desktop

#include "Tobrin/app/desktop/MenuBarExtra.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::desktop {

MenuBarExtra::MenuBarExtra(MenuBarExtraView &view, QObject *parent)
    : QObject(parent)
    , m_view(view)
{
    m_menu.setTitle(u"Tobrin"_s);
    rebuild();
    connect(&m_view, &MenuBarExtraView::changed, this, &MenuBarExtra::rebuild);
    connect(&m_menu, &QMenu::aboutToShow, this, &MenuBarExtra::rebuild);

    m_tray.setIcon(keyboardIcon());
    m_tray.setToolTip(u"Tobrin"_s);
    m_tray.setContextMenu(&m_menu);
    // A plain click opens the menu too, as a menu-bar item's would.
    connect(&m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            m_menu.popup(QCursor::pos());
    });
    m_tray.show();
}

void MenuBarExtra::rebuild()
{
    // Rebuilding while the menu is open would close it under the pointer; it is rebuilt when it opens next.
    if (m_menu.isVisible())
        return;
    // Submenus belong to the menu as children, which clear() leaves alone.
    qDeleteAll(m_menu.findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly));
    m_menu.clear();
    fill(m_menu, m_view.items());
}

void MenuBarExtra::fill(QMenu &menu, const QList<MenuItem> &items)
{
    for (const MenuItem &item : items) {
        QAction *action = nullptr;
        switch (item.kind) {
        case MenuItem::Kind::separator:
            action = menu.addSeparator();
            break;
        case MenuItem::Kind::submenu: {
            QMenu *submenu = menu.addMenu(item.text);
            fill(*submenu, item.children);
            action = submenu->menuAction();
            break;
        }
        case MenuItem::Kind::command:
        case MenuItem::Kind::toggle:
            action = menu.addAction(item.text);
            action->setCheckable(item.kind == MenuItem::Kind::toggle);
            action->setChecked(item.checked);
            // Queued: choosing may rebuild this very menu.
            connect(action, &QAction::triggered, this, [this, id = item.id] {
                QMetaObject::invokeMethod(
                    this, [this, id] { m_view.choose(id); }, Qt::QueuedConnection);
            });
            break;
        }
        action->setObjectName(item.id);
        action->setEnabled(item.enabled);
        action->setVisible(item.visible);
    }
}

QIcon MenuBarExtra::keyboardIcon()
{
    QIcon icon;
    for (const int size : { 16, 22, 32, 64 }) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const double unit = size / 16.0;
        const QRectF body(0.5 * unit, 3.5 * unit, 15.0 * unit, 9.0 * unit);
        QPainterPath outline;
        outline.addRoundedRect(body, 1.6 * unit, 1.6 * unit);
        painter.fillPath(outline, QColor(230, 230, 235));
        // Three rows of keys cut out of the body, the last one a space bar.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 6; ++column) {
                painter.fillRect(QRectF((2.0 + column * 2.1) * unit, (5.0 + row * 2.3) * unit, 1.4 * unit, 1.4 * unit),
                    Qt::transparent);
            }
        }
        painter.fillRect(QRectF(4.5 * unit, 9.8 * unit, 7.0 * unit, 1.3 * unit), Qt::transparent);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace tobrin::desktop

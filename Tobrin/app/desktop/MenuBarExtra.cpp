#include "Tobrin/app/desktop/MenuBarExtra.h"

#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::desktop {

MenuBarExtra::MenuBarExtra(MenuBarExtraPresenter &view, QObject *parent)
    : QObject(parent)
    , m_view(view)
{
    m_menu.setTitle(u"Tobrin"_s);
    rebuild();
    connect(&m_view, &MenuBarExtraPresenter::changed, this, &MenuBarExtra::rebuild);
    connect(&m_menu, &QMenu::aboutToShow, this, &MenuBarExtra::rebuild);
    connect(&m_view, &MenuBarExtraPresenter::noticeRequested, this, &MenuBarExtra::showNotice);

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

QString MenuBarExtra::asWritten(const QString &text)
{
    QString escaped = text;
    return escaped.replace(u'&', u"&&"_s);
}

void MenuBarExtra::showNotice(const QString &text)
{
    if (m_notice == nullptr) {
        m_notice = new QMessageBox(QMessageBox::Information, u"Tobrin"_s, QString(), QMessageBox::Ok);
        m_notice->setObjectName(u"notice"_s);
        m_notice->setTextFormat(Qt::PlainText);
        m_notice->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    m_notice->setText(text);
    m_notice->open();
    m_notice->raise();
}

MenuBarExtra::~MenuBarExtra() { delete m_notice; }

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
            QMenu *submenu = menu.addMenu(asWritten(item.text));
            fill(*submenu, item.children);
            action = submenu->menuAction();
            break;
        }
        case MenuItem::Kind::command:
        case MenuItem::Kind::toggle:
            action = menu.addAction(asWritten(item.text));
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

QPixmap MenuBarExtra::keyboardPixmap(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const double unit = size / 16.0;
    // A dark plate with a light rim carries the glyph, so the icon reads on light and dark panels alike.
    const QRectF plate(0.5 * unit, 1.5 * unit, 15.0 * unit, 13.0 * unit);
    painter.setPen(QPen(QColor(235, 235, 240), std::max(1.0, 0.8 * unit)));
    painter.setBrush(QColor(23, 23, 28));
    painter.drawRoundedRect(plate, 3.0 * unit, 3.0 * unit);
    // Two rows of keys and a space bar in the accent colour.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 240, 181));
    const double key = 1.7 * unit;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 5; ++column)
            painter.drawRoundedRect(
                QRectF((2.5 + column * 2.4) * unit, (4.0 + row * 2.6) * unit, key, key), 0.4 * unit, 0.4 * unit);
    }
    painter.drawRoundedRect(QRectF(4.5 * unit, 9.6 * unit, 7.0 * unit, 1.7 * unit), 0.4 * unit, 0.4 * unit);
    painter.end();
    return pixmap;
}

QIcon MenuBarExtra::keyboardIcon()
{
    QIcon icon;
    for (const int size : { 16, 22, 24, 32, 48, 64 })
        icon.addPixmap(keyboardPixmap(size));
    return icon;
}

} // namespace tobrin::desktop

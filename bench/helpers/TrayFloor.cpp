// The least a Qt program with a tray icon and a menu holds: the floor under the real program's resident memory.
// With --follow-active-window it also does the least such a program does to follow the frontmost application: on
// each change of the active window it reads which window that is, its WM_CLASS and its process; the floor under the
// real program's processor time per window activation.

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace {

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t { XCB_ATOM_NONE };
    std::free(reply);
    return found;
}

class ActiveWindowFollower : public QAbstractNativeEventFilter {
public:
    explicit ActiveWindowFollower(xcb_connection_t *connection)
        : m_connection(connection)
        , m_root(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root)
        , m_activeWindow(atom(connection, "_NET_ACTIVE_WINDOW"))
        , m_pid(atom(connection, "_NET_WM_PID"))
    {
        // The toolkit's own selection on the root window stays; the property changes are added to it.
        xcb_get_window_attributes_reply_t *attributes
            = xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, m_root), nullptr);
        const std::uint32_t mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
        std::free(attributes);
        xcb_change_window_attributes(connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
        follow();
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        if (property->window == m_root && property->atom == m_activeWindow)
            follow();
        return false;
    }

private:
    xcb_get_property_reply_t *property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type, std::uint32_t length)
    {
        return xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, name, type, 0, length), nullptr);
    }

    // The active window, then its class and process, asked together.
    void follow()
    {
        xcb_get_property_reply_t *active = property(m_root, m_activeWindow, XCB_ATOM_WINDOW, 1);
        xcb_window_t window = XCB_WINDOW_NONE;
        if (active && xcb_get_property_value_length(active) >= 4)
            window = *static_cast<const xcb_window_t *>(xcb_get_property_value(active));
        std::free(active);
        if (window == XCB_WINDOW_NONE || window == m_lastWindow)
            return;
        m_lastWindow = window;
        const xcb_get_property_cookie_t wmClass
            = xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256);
        const xcb_get_property_cookie_t pid = xcb_get_property(m_connection, 0, window, m_pid, XCB_ATOM_CARDINAL, 0, 1);
        std::free(xcb_get_property_reply(m_connection, wmClass, nullptr));
        std::free(xcb_get_property_reply(m_connection, pid, nullptr));
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_root;
    xcb_atom_t m_activeWindow;
    xcb_atom_t m_pid;
    xcb_window_t m_lastWindow = XCB_WINDOW_NONE;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    std::unique_ptr<ActiveWindowFollower> follower;
    if (QApplication::arguments().contains(QStringLiteral("--follow-active-window"))) {
        const auto *x11 = application.nativeInterface<QNativeInterface::QX11Application>();
        if (!x11)
            return 1;
        follower = std::make_unique<ActiveWindowFollower>(x11->connection());
        application.installNativeEventFilter(follower.get());
    }
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(QRectF(2, 6, 18, 10), 2, 2);
    }
    QMenu menu;
    menu.addAction(QStringLiteral("Open"));
    menu.addSeparator();
    menu.addAction(QStringLiteral("Quit"), &application, &QCoreApplication::quit);
    QSystemTrayIcon tray { QIcon(pixmap) };
    tray.setToolTip(QStringLiteral("Floor"));
    tray.setContextMenu(&menu);
    tray.show();
    return QApplication::exec();
}

#include "Tobrin/platform/x11/ToolkitRootProperties.h"

#include "Tobrin/platform/x11/ToolkitRequest.h"

#include <QCoreApplication>

#include <cstdlib>
#include <utility>
#include <xcb/xcb.h>

namespace tobrin::x11 {

std::unique_ptr<ToolkitRootProperties> ToolkitRootProperties::watch(
    std::uint32_t root, QList<std::uint32_t> properties, Changed changed)
{
    xcb_connection_t *connection = toolkitConnection();
    if (!connection)
        return nullptr;
    // Another server's root window is not among the toolkit's.
    bool onScreen = false;
    for (xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection)); screen.rem;
         xcb_screen_next(&screen))
        onScreen = onScreen || screen.data->root == root;
    if (!onScreen)
        return nullptr;
    xcb_get_window_attributes_reply_t *attributes
        = xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, root), nullptr);
    const bool listens = attributes && (attributes->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE) != 0;
    std::free(attributes);
    if (!listens)
        return nullptr;
    return std::unique_ptr<ToolkitRootProperties>(
        new ToolkitRootProperties(root, std::move(properties), std::move(changed)));
}

ToolkitRootProperties::ToolkitRootProperties(std::uint32_t root, QList<std::uint32_t> properties, Changed changed)
    : m_root(root)
    , m_properties(std::move(properties))
    , m_changed(std::move(changed))
{
    m_turn.setSingleShot(true);
    m_turn.setInterval(0);
    QObject::connect(&m_turn, &QTimer::timeout, [this] {
        const QList<std::uint32_t> heard = std::exchange(m_pending, {});
        m_changed(heard);
    });
    QCoreApplication::instance()->installNativeEventFilter(this);
}

bool ToolkitRootProperties::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *notify = static_cast<const xcb_property_notify_event_t *>(message);
    if (notify->window != m_root || !m_properties.contains(notify->atom))
        return false;
    if (!m_pending.contains(notify->atom))
        m_pending.append(notify->atom);
    if (!m_turn.isActive())
        m_turn.start();
    return false;
}

} // namespace tobrin::x11

/*
 * Opens one connection to the X server and builds the X11 services on it, the later ones holding
 * references to earlier ones.
 */
#include "Tobrin/platform/x11/X11Services.h"

#include "Tobrin/platform/x11/OwnWindowTags.h"

namespace tobrin::x11 {

std::unique_ptr<X11Services> X11Services::open(const QByteArray &displayName)
{
    std::unique_ptr<X11Connection> connection = X11Connection::open(displayName);
    if (!connection)
        return nullptr;
    return std::unique_ptr<X11Services>(new X11Services(std::move(connection)));
}

// Members are built in the header's declaration order, which must keep each service after those it
// refers to.
X11Services::X11Services(std::unique_ptr<X11Connection> connection)
    : m_connection(std::move(connection))
    , m_keyboard(*m_connection)
    , m_windows(*m_connection)
    , m_inputSources(*m_connection, m_keyboard)
    , m_eventPoster(*m_connection, m_keyboard, m_inputSources)
    , m_workspace(*m_connection, m_windows, m_opener)
    , m_windowList(m_windows)
    , m_accessibility(m_windows)
    , m_keyReader(*m_connection, m_keyboard)
    , m_toolkitDeviceChanges(*m_connection)
{
}

// Defined where OwnWindowTags is a complete type, as its unique_ptr needs to delete it.
X11Services::~X11Services() = default;

void X11Services::setOwnApplicationId(const QString &id)
{
    // An empty id drops the tags made before.
    m_ownWindowTags = id.isEmpty() ? nullptr : std::make_unique<OwnWindowTags>(*m_connection, id);
    m_workspace.setOwnApplicationId(id);
}

} // namespace tobrin::x11

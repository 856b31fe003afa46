/*
 * Sets window-manager properties on the program's windows through its own X connection. The
 * constructor tags the top-level windows that already have a platform window, and an
 * application-wide event filter tags the others once their surface exists. The filter consumes no
 * event.
 */
#include "Tobrin/platform/x11/OwnWindowTags.h"

#include <QDynamicPropertyChangeEvent>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace tobrin::x11 {

OwnWindowTags::OwnWindowTags(X11Connection &connection, QString applicationId)
    : m_connection(connection)
    , m_applicationId(applicationId.toUtf8())
{
    // Only on the X11 platform are the toolkit's window handles X windows.
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        return;
    // Qt drops a destroyed object from the filters by itself, so no destructor has to remove it.
    qApp->installEventFilter(this);
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        // Calling winId() on a window without a platform window would create one early; such a
        // window is tagged at SurfaceCreated.
        if (window->handle())
            tag(*window);
    }
}

bool OwnWindowTags::eventFilter(QObject *watched, QEvent *event)
{
    // A surface made anew is a new X window without the property, so it is tagged again.
    if (event->type() == QEvent::PlatformSurface && watched->isWindowType()
        && static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated) {
        auto *window = static_cast<QWindow *>(watched);
        if (window->isTopLevel())
            tag(*window);
    }
    if (event->type() == QEvent::DynamicPropertyChange && watched->isWindowType()
        && static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() == kAllWorkspacesProperty) {
        auto *window = static_cast<QWindow *>(watched);
        if (window->handle() && window->property(kAllWorkspacesProperty).toBool())
            showOnAllWorkspaces(*window);
    }
    return false;
}

void OwnWindowTags::tag(QWindow &window)
{
    // Format 8 counts bytes, so the length is that of the UTF-8 text without its terminating zero.
    XChangeProperty(m_connection.display(), window.winId(), m_connection.atom("_KDE_NET_WM_DESKTOP_FILE"),
        m_connection.atom("UTF8_STRING"), 8, PropModeReplace,
        reinterpret_cast<const unsigned char *>(m_applicationId.constData()), static_cast<int>(m_applicationId.size()));
    m_connection.flush();
}

void OwnWindowTags::showOnAllWorkspaces(QWindow &window)
{
    // Read by the window manager when it maps the window: every desktop.
    const long all = 0xFFFFFFFF;
    // Xlib reads format 32 data as an array of long, even where long has 64 bits; a 32-bit
    // variable would be read past its end.
    XChangeProperty(m_connection.display(), window.winId(), m_connection.atom("_NET_WM_DESKTOP"), XA_CARDINAL, 32,
        PropModeReplace, reinterpret_cast<const unsigned char *>(&all), 1);
    m_connection.flush();
}

} // namespace tobrin::x11

#pragma once

#include "Tobrin/platform/x11/X11Connection.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace tobrin::x11 {

// The window manager's view of the top-level windows (EWMH): which is active, their owners, frames and states,
// and the requests that move, resize, fill the screen with or minimise one. Coordinates are the root window's:
// origin at the top left, y growing downwards. Main thread only.
class X11Windows {
public:
    explicit X11Windows(X11Connection &connection);

    // The active client window; 0 when the window manager names none.
    XId activeWindow();
    // The managed client windows, front to back.
    QList<XId> stackingFrontToBack();
    // The owning process as the server knows it (the client that made the window); without the server's word,
    // the window's own claim when it comes from this machine; else 0.
    std::int64_t processOf(XId window);
    // The desktop-entry ids the window declares for its application (GTK's, then KDE's); empty ones left out.
    QStringList declaredApplicationIds(XId window);
    // The WM_CLASS class, the name the desktop shows for the application; empty when missing.
    QString classOf(XId window);
    // The WM_CLASS instance name; empty when missing.
    QString instanceNameOf(XId window);
    // The frame's rectangle, decorations included; none when the window is gone.
    std::optional<QRect> frameOf(XId window);
    bool isViewable(XId window);
    bool hasState(XId window, const char *state);
    bool hasType(XId window, const char *type);

    // Requests to the window manager; false when the window is gone.
    bool activate(XId window);
    bool moveFrameTo(XId window, QPoint topLeft);
    bool resizeFrameTo(XId window, QSize size);
    bool setState(XId window, const char *state, bool on);
    bool minimize(XId window);

private:
    struct Extents {
        int left = 0, right = 0, top = 0, bottom = 0;
    };
    Extents extentsOf(XId window);
    bool isFromThisMachine(XId window);

    X11Connection &m_connection;
};

} // namespace tobrin::x11

#pragma once

#include "Tobrin/platform/x11/X11Connection.h"
#include "Tobrin/platform/x11/X11WindowBatch.h"

#include <QList>
#include <QRect>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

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
    // What the parts asked for say of each window (X11WindowBatch::Part), read in one batch, in the order given.
    std::vector<X11WindowFacts> read(std::span<const XId> windows, std::uint8_t parts);
    // The owning process as the server knows it (the client that made the window); without the server's word,
    // the window's own claim when it comes from this machine; else 0 (also when the window is gone).
    std::int64_t processOf(XId window);
    // The frame's rectangle, decorations included; none when the window is gone.
    std::optional<QRect> frameOf(XId window);
    bool isViewable(XId window);
    bool hasState(XId window, const char *state);
    XId atom(const char *name) { return m_connection.atom(name); }

    // Requests to the window manager; false when the window is gone.
    bool activate(XId window);
    bool moveFrameTo(XId window, QPoint topLeft);
    bool resizeFrameTo(XId window, QSize size);
    bool setState(XId window, const char *state, bool on);
    bool minimize(XId window);

private:
    X11WindowFacts readOne(XId window, std::uint8_t parts);

    X11Connection &m_connection;
    X11WindowBatch m_batch;
};

} // namespace tobrin::x11

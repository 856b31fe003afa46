#pragma once

#include "Tobrin/platform/x11/X11Connection.h"

#include <QByteArray>
#include <QList>
#include <QMargins>
#include <QRect>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tobrin::x11 {

// What was read of one top-level window; parts not asked for stay empty.
struct X11WindowFacts {
    XId window = 0;
    // False when the window was gone by the time the server read it; then nothing else was read.
    bool exists = false;
    bool viewable = false;

    // placement
    QList<XId> states;
    QList<XId> types;
    // The frame's rectangle, decorations included; none when the server could not place the window.
    std::optional<QRect> frame;
    // The decorations around the client (_NET_FRAME_EXTENTS); zero when the window manager names none.
    QMargins frameExtents;

    // owner: the process as the server knows it; without the server's word, the window's own claim when it
    // comes from this machine; else 0.
    std::int64_t processIdentifier = 0;
    // True when the process identifier is only the window's own claim, which any client may forge.
    bool processClaimed = false;

    // naming
    // The WM_CLASS property: "instance\0class\0".
    QByteArray wmClass;
    // The desktop-entry ids the window declares (GTK's, then KDE's); empty ones left out.
    QStringList declaredApplicationIds;

    QString className() const;
    QString instanceName() const;
};

// Reads many windows at once: every request for every window is sent before the first reply is awaited, so the
// whole reading costs about one wait for the server whatever the number of windows. Main thread only.
class X11WindowBatch {
public:
    enum Part : std::uint8_t { placement = 1, owner = 2, naming = 4 };

    explicit X11WindowBatch(X11Connection &connection);

    // The facts of each window, in the order given.
    std::vector<X11WindowFacts> read(std::span<const XId> windows, std::uint8_t parts);

private:
    X11Connection &m_connection;
};

} // namespace tobrin::x11

#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>

#include <optional>

namespace tobrin::x11 {

// Reads pixels straight from the X server's root window, on a short connection of its own.
class X11ScreenGrabber {
public:
    // The server on the display (empty: $DISPLAY).
    explicit X11ScreenGrabber(QByteArray displayName = {});

    // The whole root window; a null image when the server cannot be read.
    QImage grabScreen() const;
    // The rectangle of the root window (clipped to it); a null image when nothing of it is on screen.
    QImage grab(const QRect &area) const;
    // The active window's outer rectangle, frame and title bar included, in root coordinates; none when no window
    // is active or the window manager does not say.
    std::optional<QRect> activeWindowFrame() const;

private:
    QByteArray m_displayName;
};

} // namespace tobrin::x11

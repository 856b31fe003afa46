#pragma once

#include <QList>
#include <QRectF>

#include <optional>

namespace tobrin {

// One display as the desktop arranges it, in screen coordinates with the origin at the bottom left of the
// primary display (y grows upwards).
struct ScreenInfo {
    // The whole display.
    QRectF frame;
    // The part windows may use: the frame less the menu bar, panels and docks.
    QRectF visibleFrame;

    friend bool operator==(const ScreenInfo &, const ScreenInfo &) = default;
};

// The attached displays. Main thread only.
class Screens {
public:
    virtual ~Screens() = default;

    // The screen that holds the focused window, where new windows and panels go; none when there is no display.
    virtual std::optional<ScreenInfo> mainScreen() const = 0;
    // Every attached display; the first is the primary one, whose bottom left is the origin.
    virtual QList<ScreenInfo> screens() const = 0;
};

} // namespace tobrin

#pragma once

#include <QList>
#include <QRectF>

#include <cstdint>
#include <optional>

namespace tobrin {

// One entry of the window server's list of on-screen windows. A field the system left out or gave in the wrong
// form is empty.
struct WindowInfo {
    // The owning process; 0 when missing.
    std::int64_t ownerProcessIdentifier = 0;
    // 0 is the layer of normal application windows.
    std::optional<std::int64_t> layer {};
    // In points, global coordinates with the origin at the top left of the main screen.
    std::optional<QRectF> bounds {};

    friend bool operator==(const WindowInfo &, const WindowInfo &) = default;
};

// The windows on screen, as the window server lists them.
class WindowList {
public:
    virtual ~WindowList() = default;

    // The on-screen windows without desktop elements, front to back; empty when the list cannot be had.
    virtual QList<WindowInfo> onScreenWindows() const = 0;
};

} // namespace tobrin

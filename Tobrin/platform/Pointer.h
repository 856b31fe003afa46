#pragma once

#include <QPointF>

namespace tobrin {

// The mouse pointer. Main thread only.
class Pointer {
public:
    virtual ~Pointer() = default;

    // Where the pointer is now, in screen coordinates with the origin at the bottom left of the primary display
    // (the first of Screens::screens()), y growing upwards.
    virtual QPointF location() const = 0;
};

} // namespace tobrin

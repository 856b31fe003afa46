#pragma once

#include "Tobrin/platform/Pointer.h"

namespace tobrin::desktop {

// The pointer as Qt's cursor reports it, in the program's bottom-left coordinates. Needs a QGuiApplication.
class DesktopPointer : public Pointer {
public:
    QPointF location() const override;
};

} // namespace tobrin::desktop

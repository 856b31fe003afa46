#include "Tobrin/platform/desktop/DesktopPointer.h"

#include "Tobrin/platform/desktop/DesktopScreens.h"

#include <QCursor>

namespace tobrin::desktop {

QPointF DesktopPointer::location() const { return DesktopScreens::fromGlobal(QPointF(QCursor::pos())); }

} // namespace tobrin::desktop

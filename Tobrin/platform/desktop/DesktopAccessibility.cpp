#include "Tobrin/platform/desktop/DesktopAccessibility.h"

#include <QtGlobal>

namespace tobrin::desktop {

bool DesktopAccessibility::isTrusted() const
{
#if defined(Q_OS_MACOS)
    return false;
#else
    return true;
#endif
}

} // namespace tobrin::desktop

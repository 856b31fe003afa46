/*
 * Refuses every write of the function-key setting and logs a notice on the object's first refused
 * write only.
 */
#include "Tobrin/platform/desktop/DesktopFnKeyPreference.h"

#include <QtDebug>

namespace tobrin::desktop {

bool DesktopFnKeyPreference::write(bool dedicatedFunctionKeys)
{
    Q_UNUSED(dedicatedFunctionKeys);
    if (!m_told) {
        m_told = true;
        qInfo("This system has no global function-key preference; it is left alone.");
    }
    return false;
}

} // namespace tobrin::desktop

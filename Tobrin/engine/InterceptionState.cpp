/*
 * Stores each value before emitting its signal, so a slot that reads the state back sees the new
 * value.
 */
#include "Tobrin/engine/InterceptionState.h"

namespace tobrin {

void InterceptionState::setIsRunning(bool running)
{
    m_isRunning = running;
    Q_EMIT isRunningChanged(running);
}

void InterceptionState::setHasAccessibilityPermission(bool permitted)
{
    m_hasAccessibilityPermission = permitted;
    Q_EMIT hasAccessibilityPermissionChanged(permitted);
}

} // namespace tobrin

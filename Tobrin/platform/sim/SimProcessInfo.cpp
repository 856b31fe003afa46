/*
 * Sets the starting facts of an application bundle under /Applications, with the executable's path
 * as the only argument.
 */
#include "Tobrin/platform/sim/SimProcessInfo.h"

namespace tobrin::sim {

SimProcessInfo::SimProcessInfo()
    : m_processName(QStringLiteral("Tobrin"))
    , m_arguments { QStringLiteral("/Applications/Tobrin.app/Contents/MacOS/Tobrin") }
    , m_bundlePath(QStringLiteral("/Applications/Tobrin.app"))
    , m_bundleIdentifier(QStringLiteral("com.tobrin.app"))
{
}

} // namespace tobrin::sim

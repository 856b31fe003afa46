/*
 * Opens the desktop's accessibility settings through the entry lookup and the workspace launcher,
 * and answers the trust question by platform at compile time.
 */
#include "Tobrin/platform/desktop/DesktopAccessibility.h"

#include "Tobrin/platform/desktop/BuiltInApplications.h"
#include "Tobrin/platform/desktop/DesktopWorkspace.h"

#include <QtGlobal>

namespace tobrin::desktop {

AccessibilitySettings DesktopAccessibility::openDesktopSettings()
{
    const DesktopEntries entries(DesktopEntries::standardFolders());
    const std::optional<DesktopEntry> settings = BuiltInApplications(entries).accessibilitySettings();
    // A failed launch gives the same answer as no installed entry, so callers cannot tell the two
    // apart.
    if (settings && DesktopWorkspace::launchDesktopEntry(settings->path))
        return AccessibilitySettings::opened;
    return AccessibilitySettings::notNeeded;
}

bool DesktopAccessibility::isTrusted() const
{
#if defined(Q_OS_MACOS)
    return false;
#else
    return true;
#endif
}

} // namespace tobrin::desktop

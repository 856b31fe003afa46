#pragma once

#include "Tobrin/platform/desktop/DesktopEntries.h"

#include <QString>

#include <optional>

namespace tobrin::desktop {

// The desktop's own applications that stand in for the built-in applications the core names by their bundle
// identifiers: the browser is the default handler of https links, the file manager that of folders, the terminal
// the default terminal emulator; the calculator, the system settings and the notes are installed entries of their
// freedesktop categories. Also finds the desktop's accessibility settings.
class BuiltInApplications {
public:
    explicit BuiltInApplications(const DesktopEntries &entries);

    // True for the bundle identifiers of the built-in applications.
    static bool isBuiltIn(const QString &bundleIdentifier);
    // The installed entry that stands in for the built-in application; none for another identifier or when the
    // desktop has no such application.
    std::optional<DesktopEntry> standInFor(const QString &bundleIdentifier) const;
    // The desktop's accessibility settings; none when no known settings application is installed.
    std::optional<DesktopEntry> accessibilitySettings() const;

private:
    const DesktopEntries &m_entries;
};

} // namespace tobrin::desktop

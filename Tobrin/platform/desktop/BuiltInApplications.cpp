/*
 * Maps the fixed bundle identifiers of six applications to desktop entries in two steps. A table
 * turns the identifier into a role, and a switch on that role asks the shared DesktopEntries for
 * candidates, going from the user's configured default, where one is consulted, to a category
 * search. An unknown identifier ends at the table, before any entry is looked up. The
 * accessibility settings skip the roles and are sought by entry id first.
 */
#include "Tobrin/platform/desktop/BuiltInApplications.h"

#include <array>
#include <cstdint>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::desktop {

namespace {

enum class Role : std::uint8_t { browser, fileManager, terminal, calculator, settings, notes };

struct BuiltIn {
    QStringView bundleIdentifier;
    Role role;
};

constexpr std::array kBuiltIns {
    BuiltIn { u"com.apple.Safari", Role::browser },
    BuiltIn { u"com.apple.finder", Role::fileManager },
    BuiltIn { u"com.apple.Terminal", Role::terminal },
    BuiltIn { u"com.apple.calculator", Role::calculator },
    BuiltIn { u"com.apple.systempreferences", Role::settings },
    BuiltIn { u"com.apple.Notes", Role::notes },
};

// The comparison is exact and case-sensitive: com.apple.calculator gives the calculator role,
// while com.apple.Calculator gives nothing.
std::optional<Role> roleOf(const QString &bundleIdentifier)
{
    for (const BuiltIn &b : kBuiltIns) {
        if (b.bundleIdentifier == bundleIdentifier)
            return b.role;
    }
    return std::nullopt;
}

// Settings entries for one subject only (printers, packages, ...) are no stand-in for the settings application.
const QStringList kNarrowSettings { u"HardwareSettings"_s, u"Printing"_s, u"PackageManager"_s, u"Accessibility"_s,
    u"Security"_s, u"Monitor"_s, u"Network"_s };

// The accessibility settings of the common desktops, by their entry ids.
constexpr std::array<QStringView, 6> kAccessibilitySettings { u"gnome-universal-access-panel",
    u"gnome-accessibility-panel", u"kcm_access", u"xfce4-accessibility-settings", u"mate-at-properties",
    u"cinnamon-settings-universal-access" };

} // namespace

// Keeps only a reference, so the entries must outlive this object.
BuiltInApplications::BuiltInApplications(const DesktopEntries &entries)
    : m_entries(entries)
{
}

bool BuiltInApplications::isBuiltIn(const QString &bundleIdentifier) { return roleOf(bundleIdentifier).has_value(); }

std::optional<DesktopEntry> BuiltInApplications::standInFor(const QString &bundleIdentifier) const
{
    const std::optional<Role> role = roleOf(bundleIdentifier);
    if (!role)
        return std::nullopt;
    switch (*role) {
    case Role::browser:
        // With no https handler set, the http handler is tried, and only then the first installed
        // browser, so a configured choice wins over a mere category match.
        if (auto e = m_entries.defaultApplication(u"x-scheme-handler/https"_s))
            return e;
        if (auto e = m_entries.defaultApplication(u"x-scheme-handler/http"_s))
            return e;
        return m_entries.firstWithCategories({ u"WebBrowser"_s });
    case Role::fileManager:
        if (auto e = m_entries.defaultApplication(u"inode/directory"_s))
            return e;
        return m_entries.firstWithCategories({ u"FileManager"_s });
    case Role::terminal:
        return m_entries.defaultTerminal();
    case Role::calculator:
        return m_entries.firstWithCategories({ u"Calculator"_s });
    case Role::settings:
        // Two passes: the first leaves out the narrow entries, the second accepts them, so a
        // desktop that has only a printer panel still gets an answer.
        if (auto e = m_entries.firstWithCategories({ u"Settings"_s }, kNarrowSettings, true))
            return e;
        return m_entries.firstWithCategories({ u"Settings"_s });
    case Role::notes:
        // No category names note-taking; the default editor of plain text, else a graphical text editor.
        if (auto e = m_entries.defaultApplication(u"text/plain"_s); e && e->hasCategory(u"TextEditor") && !e->terminal)
            return e;
        if (auto e = m_entries.firstWithCategories({ u"TextEditor"_s }, {}, true))
            return e;
        return m_entries.firstWithCategories({ u"TextEditor"_s });
    }
    // Reached only if the role holds none of the enumerators, since each case above returns.
    return std::nullopt;
}

std::optional<DesktopEntry> BuiltInApplications::accessibilitySettings() const
{
    // The array's order decides when several desktops are installed side by side: the first id
    // found wins.
    for (const QStringView id : kAccessibilitySettings) {
        if (auto e = m_entries.entry(id.toString()))
            return e;
    }
    return m_entries.firstWithCategories({ u"Settings"_s, u"Accessibility"_s });
}

} // namespace tobrin::desktop

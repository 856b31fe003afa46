/*
 * Keeps the texts for both Dock modes in one compile-time table and answers each lookup from it.
 * The enum value picks its row by position, while a raw string is matched against the rows, so a
 * new mode needs one more row in the enum's order.
 */
#include "Tobrin/app/StartupDockMode.h"

namespace tobrin {

namespace {

struct ModeInfo {
    StartupDockMode mode;
    QStringView rawValue;
    QStringView title;
    QStringView subtitle;
    QStringView icon;
    QStringView tag;
};

// clang-format off
constexpr ModeInfo kModes[] = {
    {StartupDockMode::hideFromDock, u"hideFromDock", u"Hide from Dock automatically",
     u"Runs quietly in the background without showing in the Dock or opening a window. Your custom keys work instantly.",
     u"eye.slash.fill", u"Recommended"},
    {StartupDockMode::showInDock, u"showInDock", u"Show in Dock",
     u"Tobrin launches on startup and stays visible in your macOS Dock.", u"dock.rectangle", u"Standard"},
};
// clang-format on

static_assert(rowsInDeclarationOrder(kModes, &ModeInfo::mode));

constexpr auto kAll = casesOf(kModes, &ModeInfo::mode);

// hideFromDock (0) reads row 0 and showInDock (1) row 1; the static_assert above ties the rows to
// that order.
const ModeInfo &info(StartupDockMode mode) { return kModes[static_cast<std::size_t>(mode)]; }

} // namespace

template <> std::optional<StartupDockMode> fromRaw<StartupDockMode>(QStringView text)
{
    return caseWithRawValue(kModes, &ModeInfo::mode, &ModeInfo::rawValue, text);
}

// The span points into kAll, which lives as long as the program, so a caller may keep it.
template <> std::span<const StartupDockMode> allCases<StartupDockMode>() { return kAll; }

QString rawValue(StartupDockMode mode) { return staticString(info(mode).rawValue); }
QString title(StartupDockMode mode) { return staticString(info(mode).title); }
QString subtitle(StartupDockMode mode) { return staticString(info(mode).subtitle); }
QString icon(StartupDockMode mode) { return staticString(info(mode).icon); }
QString tag(StartupDockMode mode) { return staticString(info(mode).tag); }

} // namespace tobrin

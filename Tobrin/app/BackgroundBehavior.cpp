/*
 * One constant table holds the stored name and the display texts of each background style. The
 * accessors go from enumerator to row by index, and parsing goes the other way by searching the
 * raw-value column. The list of cases is taken from the same table.
 */
#include "Tobrin/app/BackgroundBehavior.h"

namespace tobrin {

namespace {

struct BehaviorInfo {
    BackgroundBehavior behavior;
    // BackgroundModeManager writes this text to the settings and parses it at the next start, so
    // renaming one makes choices stored earlier unreadable.
    QStringView rawValue;
    QStringView title;
    QStringView subtitle;
    QStringView icon;
    QStringView tag;
};

// clang-format off
constexpr BehaviorInfo kBehaviors[] = {
    {BackgroundBehavior::menuBarOnly, u"menuBarOnly", u"Menu Bar Only (Hide Dock Icon Always)",
     u"Runs completely in background without a Dock icon. Accessible from the menu bar.", u"menubar.rectangle",
     u"Default"},
    {BackgroundBehavior::hideOnWindowClose, u"hideOnWindowClose", u"Hide from Dock When Window is Closed",
     u"Shows in Dock while Studio is open; completely hides from Dock when closed.", u"macwindow.badge.plus",
     u"Adaptive"},
    {BackgroundBehavior::stealthLowPower, u"stealthLowPower", u"Silent Stealth & Ultra-Low Power",
     u"Runs silently with zero Dock presence, near 0% CPU, and zero battery drain.", u"bolt.slash.fill",
     u"Max Power Saving"},
};
// clang-format on

static_assert(rowsInDeclarationOrder(kBehaviors, &BehaviorInfo::behavior));

// Kept at namespace scope because allCases() returns a span, which points at these elements
// without owning them.
constexpr auto kAll = casesOf(kBehaviors, &BehaviorInfo::behavior);

// The enumerator's number is the row index: hideOnWindowClose is 1 and picks the second row. There
// is no range check, so the value must be a declared enumerator.
const BehaviorInfo &info(BackgroundBehavior behavior) { return kBehaviors[static_cast<std::size_t>(behavior)]; }

} // namespace

template <> std::optional<BackgroundBehavior> fromRaw<BackgroundBehavior>(QStringView text)
{
    return caseWithRawValue(kBehaviors, &BehaviorInfo::behavior, &BehaviorInfo::rawValue, text);
}

template <> std::span<const BackgroundBehavior> allCases<BackgroundBehavior>() { return kAll; }

QString rawValue(BackgroundBehavior behavior) { return staticString(info(behavior).rawValue); }
QString title(BackgroundBehavior behavior) { return staticString(info(behavior).title); }
QString subtitle(BackgroundBehavior behavior) { return staticString(info(behavior).subtitle); }
QString icon(BackgroundBehavior behavior) { return staticString(info(behavior).icon); }
QString tag(BackgroundBehavior behavior) { return staticString(info(behavior).tag); }

} // namespace tobrin

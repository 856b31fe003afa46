/*
 * Pins the raw strings, the case order and the display texts of StartupDockMode and
 * BackgroundBehavior. Each enum is walked through allCases, and every case must survive the trip
 * through rawValue and back through fromRaw.
 */
#include "Tobrin/app/BackgroundBehavior.h"
#include "Tobrin/app/StartupDockMode.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {
namespace {

TEST(StartupDockMode, RawValuesRoundTripAndNothingElseParses)
{
    // An ASSERT, because the next line indexes into the list and must not run on an empty one.
    ASSERT_EQ(allCases<StartupDockMode>().size(), 2u);
    EXPECT_EQ(allCases<StartupDockMode>()[0], StartupDockMode::hideFromDock);
    for (const StartupDockMode mode : allCases<StartupDockMode>())
        EXPECT_EQ(fromRaw<StartupDockMode>(rawValue(mode)), mode);
    // Parsing is an exact match: another letter case, a null string and a leading space each give
    // no value instead of a fallback case.
    for (const QString &text : { u"HideFromDock"_s, u"showindock"_s, QString(), u" showInDock"_s })
        EXPECT_FALSE(fromRaw<StartupDockMode>(text).has_value()) << text.toStdString();
}

TEST(StartupDockMode, Texts)
{
    EXPECT_EQ(title(StartupDockMode::hideFromDock), u"Hide from Dock automatically"_s);
    EXPECT_EQ(tag(StartupDockMode::hideFromDock), u"Recommended"_s);
    EXPECT_EQ(icon(StartupDockMode::showInDock), u"dock.rectangle"_s);
    EXPECT_EQ(
        subtitle(StartupDockMode::showInDock), u"Tobrin launches on startup and stays visible in your macOS Dock."_s);
}

TEST(BackgroundBehavior, ThreeCasesInOrderWithTheirTexts)
{
    // Stops the test unless there are three cases, which keeps indexes 0 and 2 below in range.
    ASSERT_EQ(allCases<BackgroundBehavior>().size(), 3u);
    EXPECT_EQ(allCases<BackgroundBehavior>()[0], BackgroundBehavior::menuBarOnly);
    EXPECT_EQ(allCases<BackgroundBehavior>()[2], BackgroundBehavior::stealthLowPower);
    for (const BackgroundBehavior behavior : allCases<BackgroundBehavior>())
        EXPECT_EQ(fromRaw<BackgroundBehavior>(rawValue(behavior)), behavior);
    // A capital first letter is enough to make the text unknown.
    EXPECT_FALSE(fromRaw<BackgroundBehavior>(u"MenuBarOnly").has_value());
    EXPECT_FALSE(fromRaw<BackgroundBehavior>(u"").has_value());
    EXPECT_EQ(title(BackgroundBehavior::stealthLowPower), u"Silent Stealth & Ultra-Low Power"_s);
    EXPECT_EQ(subtitle(BackgroundBehavior::stealthLowPower),
        u"Runs silently with zero Dock presence, near 0% CPU, and zero battery drain."_s);
    EXPECT_EQ(tag(BackgroundBehavior::hideOnWindowClose), u"Adaptive"_s);
    EXPECT_EQ(icon(BackgroundBehavior::menuBarOnly), u"menubar.rectangle"_s);
}

} // namespace
} // namespace tobrin

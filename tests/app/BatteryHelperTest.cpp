/*
 * Checks how BatteryHelper turns the reports of a simulated power source into a percentage, a
 * charging flag and an icon name. The tests fill the source first and then construct the helper,
 * which has already read it by the time the constructor returns. Later reports reach the helper
 * through refresh() or by moving the simulated scheduler forward. The SimSystem is declared before
 * the helper because the helper is given its power source and scheduler.
 */
#include "Tobrin/app/BatteryHelper.h"

#include "Tobrin/platform/sim/SimSystem.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {
namespace {

PowerSource::Description source(QVariantMap fields) { return fields; }

TEST(BatteryHelper, IconRuleWithItsEdges)
{
    struct Case {
        int percentage;
        bool charging;
        const char *icon;
    };
    // Charging wins over the percentage. Otherwise 75 to 100 gives battery.100, 50 to 74 gives
    // battery.75 and 25 to 49 gives battery.50, while the rest, including negatives and values
    // above 100, ends at battery.25.
    for (const Case c : { Case { 5, true, "battery.100.bolt" }, Case { 100, true, "battery.100.bolt" },
             Case { 100, false, "battery.100" }, Case { 75, false, "battery.100" }, Case { 74, false, "battery.75" },
             Case { 50, false, "battery.75" }, Case { 49, false, "battery.50" }, Case { 25, false, "battery.50" },
             Case { 24, false, "battery.25" }, Case { 0, false, "battery.25" }, Case { -3, false, "battery.25" },
             Case { 101, false, "battery.25" }, Case { 250, false, "battery.25" } }) {
        SCOPED_TRACE(::testing::Message() << c.percentage << (c.charging ? " charging" : ""));
        EXPECT_EQ(BatteryHelper::batteryIcon(c.percentage, c.charging), QString::fromLatin1(c.icon));
    }
}

TEST(BatteryHelper, MachineWithoutBatteryKeepsTheStartingValues)
{
    sim::SimSystem sys;
    sys.powerSource.setSources(QList<PowerSource::Description> {});
    BatteryHelper battery(sys.powerSource, sys.scheduler);
    EXPECT_EQ(battery.percentage(), 100);
    EXPECT_FALSE(battery.isCharging());
    EXPECT_EQ(battery.batteryIcon(), u"battery.100"_s);

    sys.powerSource.setSources(std::nullopt); // no snapshot at all
    battery.refresh();
    EXPECT_EQ(battery.percentage(), 100);
}

TEST(BatteryHelper, TakesTheFirstSourceThatDescribesItselfAsReported)
{
    sim::SimSystem sys;
    // The nullopt entry is passed over and the second entry supplies both values, so the 40 and
    // the true of the third must not show up.
    sys.powerSource.setSources(QList<PowerSource::Description> { std::nullopt,
        source({ { u"Current Capacity"_s, qint64(130) }, { u"Is Charging"_s, false } }),
        source({ { u"Current Capacity"_s, 40 }, { u"Is Charging"_s, true } }) });
    BatteryHelper battery(sys.powerSource, sys.scheduler);
    EXPECT_EQ(battery.percentage(), 130); // neither scaled nor clamped
    EXPECT_FALSE(battery.isCharging());
    EXPECT_EQ(battery.batteryIcon(), u"battery.25"_s);
}

TEST(BatteryHelper, MissingOrMistypedFieldsKeepTheirLastValues)
{
    sim::SimSystem sys;
    sys.powerSource.setSources(
        QList<PowerSource::Description> { source({ { u"Current Capacity"_s, 60 }, { u"Is Charging"_s, true } }) });
    BatteryHelper battery(sys.powerSource, sys.scheduler);
    ASSERT_EQ(battery.percentage(), 60);
    ASSERT_TRUE(battery.isCharging());

    // QVariant could convert 55.5, "30", 0 or "false", so these maps show that a value of the
    // wrong type is ignored rather than converted.
    for (const QVariantMap &fields : { QVariantMap {}, QVariantMap { { u"Current Capacity"_s, 55.5 } },
             QVariantMap { { u"Current Capacity"_s, u"30"_s }, { u"Is Charging"_s, 0 } },
             QVariantMap { { u"Is Charging"_s, u"false"_s } } }) {
        sys.powerSource.setSources(QList<PowerSource::Description> { source(fields) });
        battery.refresh();
        EXPECT_EQ(battery.percentage(), 60);
        EXPECT_TRUE(battery.isCharging());
    }
}

TEST(BatteryHelper, RefreshesEveryThirtySecondsAndAnnouncesEachAssignment)
{
    sim::SimSystem sys;
    sys.powerSource.setSources(QList<PowerSource::Description> { source({ { u"Current Capacity"_s, 80 } }) });
    BatteryHelper battery(sys.powerSource, sys.scheduler);
    // The spy is attached after construction, so the first reading of 80 is not counted. The two
    // signals come from the refresh at 30 seconds (80 to 20) and the one at 60 (20 again).
    QSignalSpy percentage(&battery, &BatteryHelper::percentageChanged);

    sys.powerSource.setSources(QList<PowerSource::Description> { source({ { u"Current Capacity"_s, 20 } }) });
    sys.scheduler.advanceBy(29.9);
    EXPECT_EQ(battery.percentage(), 80);
    sys.scheduler.advanceBy(0.1);
    EXPECT_EQ(battery.percentage(), 20);
    sys.scheduler.advanceBy(30.0);
    EXPECT_EQ(percentage.count(), 2); // the unchanged value is announced too
}

} // namespace
} // namespace tobrin

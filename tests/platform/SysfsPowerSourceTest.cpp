/*
 * Builds fake power-supply folders on disk and checks the snapshot read from them. A folder's type
 * and scope decide whether it counts as a system battery, and its capacity and status become the
 * fields of that battery's entry. Three outcomes are kept apart: no snapshot, an empty list, and a
 * list that holds an empty entry.
 */
#include "Tobrin/platform/desktop/SysfsPowerSource.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::desktop {
namespace {

// A fake power-supply class folder.
struct SupplyFolder {
    QTemporaryDir root;

    // Writes one file per attribute, named by the key, with a newline after the value. A failed
    // open ends this call and marks the test as failed, but the test body goes on.
    void add(const QString &name, const QMap<QString, QString> &attributes)
    {
        QDir(root.path()).mkpath(name);
        for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
            QFile file(root.filePath(name + u'/' + it.key()));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write((it.value() + u'\n').toUtf8());
        }
    }
};

TEST(SysfsPowerSource, SystemBatteriesInNameOrderDeviceBatteriesAndMainsLeftOut)
{
    SupplyFolder supplies;
    // Supplies are added out of name order on purpose, so that the expected order of BAT0 before
    // BAT1 cannot come from the order of creation.
    supplies.add(u"AC"_s, { { u"type"_s, u"Mains"_s }, { u"online"_s, u"1"_s } });
    supplies.add(u"hidpp_battery_0"_s,
        { { u"type"_s, u"Battery"_s }, { u"scope"_s, u"Device"_s }, { u"capacity"_s, u"12"_s },
            { u"status"_s, u"Discharging"_s } });
    // No scope is given here, and the battery still counts as the system's own.
    supplies.add(
        u"BAT1"_s, { { u"type"_s, u"Battery"_s }, { u"capacity"_s, u"64"_s }, { u"status"_s, u"Charging"_s } });
    // "Not charging" must read as false although it contains the word.
    supplies.add(u"BAT0"_s,
        { { u"type"_s, u"Battery"_s }, { u"scope"_s, u"System"_s }, { u"capacity"_s, u"87"_s },
            { u"status"_s, u"Not charging"_s } });

    const auto sources = SysfsPowerSource(supplies.root.path()).snapshot();
    ASSERT_TRUE(sources.has_value());
    ASSERT_EQ(sources->size(), 2);
    EXPECT_EQ(sources->at(0)->value(u"Current Capacity"_s), QVariant(qint64(87)));
    EXPECT_EQ(sources->at(0)->value(u"Is Charging"_s), QVariant(false));
    EXPECT_EQ(sources->at(1)->value(u"Current Capacity"_s), QVariant(qint64(64)));
    EXPECT_EQ(sources->at(1)->value(u"Is Charging"_s), QVariant(true));
}

TEST(SysfsPowerSource, UnreadableFieldsAreLeftOutAndAnEmptyBatteryDescribesNothing)
{
    SupplyFolder supplies;
    supplies.add(u"BAT0"_s, { { u"type"_s, u"Battery"_s } });
    // "full" is not a number, so the capacity is left out while the status still gives a charging
    // value.
    supplies.add(u"BAT1"_s, { { u"type"_s, u"Battery"_s }, { u"capacity"_s, u"full"_s }, { u"status"_s, u"Full"_s } });
    const auto sources = SysfsPowerSource(supplies.root.path()).snapshot();
    ASSERT_TRUE(sources.has_value());
    ASSERT_EQ(sources->size(), 2);
    // The battery without fields keeps its place in the list as an empty entry.
    EXPECT_FALSE(sources->at(0).has_value());
    ASSERT_TRUE(sources->at(1).has_value());
    EXPECT_FALSE(sources->at(1)->contains(u"Current Capacity"_s));
    EXPECT_EQ(sources->at(1)->value(u"Is Charging"_s), QVariant(false));
}

TEST(SysfsPowerSource, NoFolderNoSnapshotAndNoBatteriesAnEmptyList)
{
    QTemporaryDir empty;
    EXPECT_FALSE(SysfsPowerSource(empty.filePath(u"missing"_s)).snapshot().has_value());
    const auto none = SysfsPowerSource(empty.path()).snapshot();
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->isEmpty());
}

} // namespace
} // namespace tobrin::desktop

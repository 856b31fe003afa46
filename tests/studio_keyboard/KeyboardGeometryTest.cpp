/*
 * Checks how a container width turns into key sizes and rectangles, and how a point or an id leads
 * back to a key. A width goes in through offerWidth or reportWidth, and the unit, key height, row
 * width and rectangles are then read from the same object, so the width has to be set before they
 * are read. Between the floor and the cap the expected sizes follow one sum: the row is the
 * container width less 44, and 14.5 units share what 60.75 of gaps leave of it.
 */
#include "Tobrin/studio_keyboard/KeyboardGeometry.h"

#include <gtest/gtest.h>

#include <set>

using namespace tobrin;

namespace {

constexpr double kEpsilon = 1e-3;

} // namespace

TEST(KeyboardGeometry, SizesFollowTheContainerWidth)
{
    // For 740 the row is 740 - 44 = 696, the unit (696 - 60.75) / 14.5 = 43.810 and the key height
    // 0.88 of that, 38.553. At 840 the unit grows on to 50.707 while the height stops at 39.
    const struct {
        double offered;
        double containerWidth;
        double unit;
        double keyHeight;
        double rowWidth;
        double chassisWidth;
    } rows[] = {
        { 740.0, 740.0, 43.810, 38.553, 696.0, 740.0 }, // as made
        { 600.0, 600.0, 34.155, 30.057, 556.0, 600.0 }, // a narrower offer shrinks the keyboard to fit
        { 500.0, 568.75, 32.0, 28.16, 524.75, 568.75 }, // down to its floor, where the host must give more
        { 840.0, 840.0, 50.707, 39.0, 796.0, 840.0 },
        { 747.364, 747.364, 44.318, 39.0, 703.364, 747.364 }, // the key height's cap
        { 741.0, 740.0, 43.810, 38.553, 696.0, 741.0 }, // within a point: ignored, the rows are centred
        { 741.5, 741.5, 43.914, 38.644, 697.5, 741.5 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.offered);
        // A fresh object for each row, because an offer is compared with the width already held:
        // 741 is ignored next to 740 but would count after 600.
        KeyboardGeometry geometry;
        geometry.offerWidth(row.offered);
        EXPECT_NEAR(geometry.containerWidth(), row.containerWidth, kEpsilon);
        EXPECT_NEAR(geometry.unitWidth(), row.unit, kEpsilon);
        EXPECT_NEAR(geometry.keyHeight(), row.keyHeight, kEpsilon);
        EXPECT_NEAR(geometry.rowWidth(), row.rowWidth, kEpsilon);
        EXPECT_NEAR(geometry.chassisRect().width(), row.chassisWidth, kEpsilon);
    }
}

TEST(KeyboardGeometry, UnitAndKeyHeightHaveFloors)
{
    // An offer of 500 is raised to 568.75, but a reported width is kept as it is. The unit still
    // stops at 32, so the row of 14.5 * 32 + 60.75 = 524.75 comes out wider than the container.
    const struct {
        double containerWidth;
        double unit;
        double keyHeight;
        double rowWidth;
    } rows[] = {
        { 364.0, 32.0, 28.16, 524.75 },
        { 500.0, 32.0, 28.16, 524.75 },
        { 600.0, 34.155, 30.057, 556.0 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.containerWidth);
        KeyboardGeometry geometry;
        // A report that was not taken would leave the sizes of the 740 default, and the checks
        // below would compare the wrong width.
        ASSERT_TRUE(geometry.reportWidth(row.containerWidth));
        EXPECT_NEAR(geometry.unitWidth(), row.unit, kEpsilon);
        EXPECT_NEAR(geometry.keyHeight(), row.keyHeight, kEpsilon);
        EXPECT_NEAR(geometry.rowWidth(), row.rowWidth, kEpsilon);
        // A key of n units also covers the n - 1 gaps it bridges: 2.25 * 32 + 1.25 * 4.5 = 77.625
        // at the floor.
        EXPECT_NEAR(geometry.keyWidth(2.25), 2.25 * row.unit + 1.25 * 4.5, kEpsilon);
    }
}

TEST(KeyboardGeometry, WidthReportsAreTakenOnlyAboveTheFloorAndBeyondAPoint)
{
    // The steps share this object and build on each other, starting from 740. Both limits are
    // exclusive: 320 is refused where 320.5 is taken, and 739 and 741 are exactly one point away.
    KeyboardGeometry geometry;
    const struct {
        double reported;
        bool taken;
        double after;
    } steps[] = {
        { 320.0, false, 740.0 },
        { 741.0, false, 740.0 },
        { 739.0, false, 740.0 },
        { 741.5, true, 741.5 },
        { 320.5, true, 320.5 },
        { std::nan(""), false, 320.5 },
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.reported);
        EXPECT_EQ(geometry.reportWidth(step.reported), step.taken);
        EXPECT_EQ(geometry.containerWidth(), step.after);
    }
}

TEST(KeyboardGeometry, KeysFillEveryRowInsideTheChassisWithoutOverlapping)
{
    // 300 lies below the floor and 1200 far above the key height's cap, so the layout is checked
    // at both limits too.
    for (const double offered : { 300.0, 740.0, 760.0, 840.0, 1200.0 }) {
        SCOPED_TRACE(offered);
        KeyboardGeometry geometry;
        geometry.offerWidth(offered);
        const std::span<const StudioKey> keys = studioKeys();
        ASSERT_EQ(keys.size(), 78u);

        int counts[kStudioRowCount] = {};
        double left[kStudioRowCount];
        double right[kStudioRowCount];
        // Start values beyond any real edge, so that the first key of a row replaces them in the
        // min and max below.
        std::fill(std::begin(left), std::end(left), 1e9);
        std::fill(std::begin(right), std::end(right), -1e9);
        for (int i = 0; i < kStudioKeyCount; ++i) {
            SCOPED_TRACE(keys[i].id.toString().toStdString());
            const QRectF r = geometry.rect(i);
            EXPECT_TRUE(geometry.wellRect().contains(r));
            EXPECT_TRUE(geometry.chassisRect().contains(geometry.wellRect()));
            EXPECT_EQ(geometry.keyAt(geometry.centre(i)), std::optional<int>(i));
            // Comparing with the earlier keys alone still covers each pair once.
            for (int j = 0; j < i; ++j)
                EXPECT_FALSE(r.intersects(geometry.rect(j))) << keys[j].id.toString().toStdString();
            const int row = keys[i].row;
            ++counts[row];
            left[row] = std::min(left[row], r.left());
            right[row] = std::max(right[row], r.right());
        }
        const int expectedCounts[kStudioRowCount] = { 14, 14, 14, 13, 12, 11 };
        for (int row = 0; row < kStudioRowCount; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(counts[row], expectedCounts[row]);
            // Every row ends flush on both sides: 14.5 units and 13.5 gaps.
            EXPECT_NEAR(left[row], geometry.wellRect().left() + 12.0, kEpsilon);
            EXPECT_NEAR(right[row] - left[row], geometry.rowWidth(), kEpsilon);
        }
        // Gaps between keys and the chassis's edge belong to no key.
        const QRectF q = geometry.rect(*studioKeyIndex(u"Q"));
        // Two points to the right of Q is inside the 4.5 wide gap, short of the next key.
        EXPECT_EQ(geometry.keyAt(QPointF(q.right() + 2.0, q.center().y())), std::nullopt);
        EXPECT_EQ(geometry.keyAt(QPointF(1.0, 1.0)), std::nullopt);
    }
}

TEST(KeyboardGeometry, ArrowClusterFormsAnInvertedT)
{
    KeyboardGeometry geometry; // at 740: unit 43.81, key height 38.55
    const auto rect = [&](const char16_t *id) { return geometry.rect(*studioKeyIndex(QStringView(id))); };
    const QRectF left = rect(u"arrow_left");
    const QRectF up = rect(u"arrow_up");
    const QRectF down = rect(u"arrow_down");
    const QRectF right = rect(u"arrow_right");
    // Two half keys and the gap between them make up one full key: (38.553 - 4.5) / 2 = 17.027
    // each.
    const double half = (geometry.keyHeight() - 4.5) / 2.0;
    for (const QRectF &r : { left, up, down, right }) {
        EXPECT_NEAR(r.width(), geometry.unitWidth(), kEpsilon);
        EXPECT_NEAR(r.height(), half, kEpsilon);
    }
    EXPECT_EQ(left.top(), down.top());
    EXPECT_EQ(right.top(), down.top());
    EXPECT_EQ(up.left(), down.left());
    EXPECT_NEAR(down.top() - up.bottom(), 4.5, kEpsilon);
    EXPECT_NEAR(right.right() - left.left(), geometry.keyWidth(3.0), kEpsilon);
    EXPECT_NEAR(down.bottom() - up.top(), geometry.keyHeight(), kEpsilon);
}

TEST(KeyboardGeometry, KeyTableHoldsSixteenCustomizableKeysAndUniqueIds)
{
    std::set<QString> ids;
    int customizable = 0;
    for (const StudioKey &key : studioKeys()) {
        // insert() reports false in second when the id is already in the set, which is how a
        // duplicate shows.
        EXPECT_TRUE(ids.insert(key.id.toString()).second) << key.id.toString().toStdString();
        customizable += key.isCustomizable() ? 1 : 0;
    }
    EXPECT_EQ(customizable, kCustomizableKeyCount);
    EXPECT_EQ(studioKeyIndex(FKey::section), std::nullopt); // not drawn
    EXPECT_EQ(studioKeys()[*studioKeyIndex(FKey::capsLock)].id, u"caps lock");
    EXPECT_EQ(studioKeyIndex(u"nothing"), std::nullopt);
}

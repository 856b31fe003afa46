#pragma once

#include "Tobrin/studio_keyboard/StudioKey.h"

#include <QPointF>
#include <QRectF>

#include <array>
#include <optional>

namespace tobrin {

// The sizes of the drawn keyboard, all derived from its measured width, and the resting rectangle of every key in
// the keyboard's own coordinates (origin at the chassis's top-left corner). The keyboard takes a wider offer, and
// shrinks to a narrower one so that it is never cut off.
class KeyboardGeometry {
public:
    static constexpr double kInitialContainerWidth = 740.0;
    static constexpr double kTotalRowUnits = 14.5;
    static constexpr double kInterKeyGap = 4.5;
    static constexpr double kMinimumUnitWidth = 32.0;
    static constexpr double kMinimumUsableWidth = 320.0;
    static constexpr double kMaximumKeyHeight = 39.0;
    // Around the rows: 12 inside the well on each side, 10 between the well and the chassis edge.
    static constexpr double kWellPadding = 12.0;
    static constexpr double kChassisSidePadding = 10.0;
    static constexpr double kChassisBottomPadding = 12.0;
    // The header strip: 12 above and 10 below a line as tall as its 11-point logo.
    static constexpr double kHeaderHeight = 12.0 + 13.0 + 10.0;
    static constexpr double kChassisCornerRadius = 18.0;
    static constexpr double kWellCornerRadius = 14.0;

    KeyboardGeometry();

    double containerWidth() const { return m_containerWidth; }
    // Takes a reported chassis width when it is above 320 points and more than 1 point away from the current
    // one; true when it was taken.
    bool reportWidth(double width);
    // Lays the keyboard out in the width the host offers and lets the chassis report its width until it settles.
    void offerWidth(double width);
    double offeredWidth() const { return m_offeredWidth; }

    double usableWidth() const;
    double rawUnit() const;
    double unitWidth() const;
    double keyHeight() const;
    double rowWidth() const;
    // The width of a key of so many units, the gaps it covers included.
    double keyWidth(double units) const;
    // The height of one arrow key: two of them and a gap make a key height.
    double arrowKeyHeight() const { return (keyHeight() - kInterKeyGap) / 2.0; }

    // The chassis is the wider of the offer and the rows with their paddings.
    QRectF chassisRect() const { return m_chassis; }
    QRectF headerRect() const;
    QRectF wellRect() const { return m_well; }

    QRectF rect(int keyIndex) const { return m_keys.at(static_cast<std::size_t>(keyIndex)); }
    QPointF centre(int keyIndex) const { return rect(keyIndex).center(); }
    // The key under the point; none in the gaps between keys and outside the rows.
    std::optional<int> keyAt(QPointF point) const;

private:
    void layOut();

    double m_containerWidth = kInitialContainerWidth;
    double m_offeredWidth = kInitialContainerWidth;
    QRectF m_chassis;
    QRectF m_well;
    std::array<QRectF, kStudioKeyCount> m_keys {};
};

} // namespace tobrin

#include "Tobrin/studio_keyboard/KeyboardGeometry.h"

#include <algorithm>
#include <cmath>

namespace tobrin {

KeyboardGeometry::KeyboardGeometry() { layOut(); }

bool KeyboardGeometry::reportWidth(double width)
{
    if (!(width > kMinimumUsableWidth) || !(std::abs(width - m_containerWidth) > 1.0))
        return false;
    m_containerWidth = width;
    layOut();
    return true;
}

void KeyboardGeometry::offerWidth(double width)
{
    m_offeredWidth = std::isfinite(width) ? std::max(width, 0.0) : 0.0;
    // A host narrower than the keyboard would cut it off: the keyboard shrinks to the offer, down to its floor.
    if (m_offeredWidth < m_containerWidth - 1.0)
        reportWidth(m_offeredWidth);
    layOut();
    // A report that is taken widens the rows, and the chassis reports again; the second report always matches.
    for (int i = 0; i < 4 && reportWidth(m_chassis.width()); ++i) { }
}

double KeyboardGeometry::usableWidth() const
{
    return std::max(m_containerWidth - 2.0 * (kWellPadding + kChassisSidePadding), kMinimumUsableWidth);
}

double KeyboardGeometry::rawUnit() const
{
    return (usableWidth() - (kTotalRowUnits - 1.0) * kInterKeyGap) / kTotalRowUnits;
}

double KeyboardGeometry::unitWidth() const { return std::max(rawUnit(), kMinimumUnitWidth); }

double KeyboardGeometry::keyHeight() const
{
    const double raw = rawUnit();
    const double height = raw >= kMinimumUnitWidth ? std::min(raw * 0.88, kMaximumKeyHeight) : 28.16;
    return std::max(height, 28.0);
}

double KeyboardGeometry::rowWidth() const { return keyWidth(kTotalRowUnits); }

double KeyboardGeometry::keyWidth(double units) const { return units * unitWidth() + (units - 1.0) * kInterKeyGap; }

QRectF KeyboardGeometry::headerRect() const
{
    return { m_chassis.left(), m_chassis.top(), m_chassis.width(), kHeaderHeight };
}

void KeyboardGeometry::layOut()
{
    const double rows = rowWidth();
    const double keyboardWidth = rows + 2.0 * (kWellPadding + kChassisSidePadding);
    const double chassisWidth = std::max(m_offeredWidth, keyboardWidth);
    const double unit = unitWidth();
    const double height = keyHeight();
    const double wellHeight = kStudioRowCount * height + (kStudioRowCount - 1) * kInterKeyGap + 2.0 * kWellPadding;
    m_chassis = QRectF(0.0, 0.0, chassisWidth, kHeaderHeight + wellHeight + kChassisBottomPadding);
    // The rows block is centred when the chassis is wider than it (the header stretches, the rows do not).
    m_well = QRectF((chassisWidth - keyboardWidth) / 2.0 + kChassisSidePadding, kHeaderHeight,
        rows + 2.0 * kWellPadding, wellHeight);

    const double left = m_well.left() + kWellPadding;
    const double top = m_well.top() + kWellPadding;
    const double half = arrowKeyHeight();
    int arrow = 0;
    double x = left;
    int row = 0;
    const std::span<const StudioKey> keys = studioKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const StudioKey &key = keys[i];
        if (key.row != row) {
            row = key.row;
            x = left;
        }
        const double y = top + row * (height + kInterKeyGap);
        if (key.kind == StudioKeyKind::arrow) {
            // The inverted T: left, up over down, right; the lower three share the bottom line.
            const double lowerY = y + half + kInterKeyGap;
            const double columnX = x + (arrow == 0 ? 0 : arrow == 3 ? 2 : 1) * (unit + kInterKeyGap);
            m_keys[i] = QRectF(columnX, arrow == 1 ? y : lowerY, unit, half);
            ++arrow;
            continue;
        }
        const double width = keyWidth(key.units);
        m_keys[i] = QRectF(x, y, width, height);
        x += width + kInterKeyGap;
    }
}

std::optional<int> KeyboardGeometry::keyAt(QPointF point) const
{
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i].contains(point))
            return static_cast<int>(i);
    }
    return std::nullopt;
}

} // namespace tobrin

/*
 * Battery readings are polled from the power source into two fields, and the icon name is worked
 * out from them on request. A refresh takes the first source that has a description and updates
 * each field for which it finds a value of the expected type. What it cannot read keeps its
 * previous value.
 */
#include "Tobrin/app/BatteryHelper.h"

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

bool isInteger(const QVariant &value)
{
    // The stored type is tested because QVariant would also convert a text or a bool to a number.
    // A missing key gives an invalid variant, which lands in the default case.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

} // namespace

BatteryHelper::BatteryHelper(PowerSource &powerSource, Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_powerSource(powerSource)
    , m_scheduler(scheduler)
{
    // Read once here so that the first values need not wait 30 s for the timer.
    refresh();
    m_timer = m_scheduler.every(kRefreshInterval, [this] { refresh(); });
}

// The timer's callback holds this object's plain pointer, so it must be cancelled before the
// object goes away.
BatteryHelper::~BatteryHelper() { m_scheduler.cancel(m_timer); }

QString BatteryHelper::batteryIcon(int percentage, bool isCharging)
{
    // Charging is tested first and hides the level: 10 and 90 give the same symbol.
    if (isCharging)
        return u"battery.100.bolt"_s;
    if (percentage >= 75 && percentage <= 100)
        return u"battery.100"_s;
    if (percentage >= 50 && percentage <= 74)
        return u"battery.75"_s;
    if (percentage >= 25 && percentage <= 49)
        return u"battery.50"_s;
    return u"battery.25"_s;
}

void BatteryHelper::refresh()
{
    const std::optional<QList<PowerSource::Description>> sources = m_powerSource.snapshot();
    if (!sources)
        return;
    for (const PowerSource::Description &description : *sources) {
        if (!description)
            continue;
        const QVariant capacity = description->value(u"Current Capacity"_s);
        if (isInteger(capacity)) {
            // Reported values outside int's range cannot be shown anyway; keep them in range.
            const qint64 wide = capacity.toLongLong();
            m_percentage = static_cast<int>(
                std::clamp<qint64>(wide, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
            Q_EMIT percentageChanged();
            Q_EMIT batteryIconChanged();
        }
        const QVariant charging = description->value(u"Is Charging"_s);
        if (charging.typeId() == QMetaType::Bool) {
            m_isCharging = charging.toBool();
            Q_EMIT isChargingChanged();
            Q_EMIT batteryIconChanged();
        }
        // The first described source ends the search even if neither value was usable, so later
        // sources cannot overwrite it.
        return;
    }
}

} // namespace tobrin

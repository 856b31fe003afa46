#pragma once

#include "Tobrin/platform/PowerSource.h"
#include "Tobrin/platform/Scheduler.h"

#include <QObject>

namespace tobrin {

// The battery charge and charging state for display, read at creation and every 30 s.
class BatteryHelper : public QObject {
    Q_OBJECT
    Q_PROPERTY(int percentage READ percentage NOTIFY percentageChanged)
    Q_PROPERTY(bool isCharging READ isCharging NOTIFY isChargingChanged)
    Q_PROPERTY(QString batteryIcon READ batteryIcon NOTIFY batteryIconChanged)
public:
    static constexpr double kRefreshInterval = 30.0;

    // Reads the power sources once and starts the refresh timer.
    BatteryHelper(PowerSource &powerSource, Scheduler &scheduler, QObject *parent = nullptr);
    ~BatteryHelper() override;

    // The charge as the first describing source reports it, not scaled or clamped; 100 until read.
    int percentage() const { return m_percentage; }
    bool isCharging() const { return m_isCharging; }
    // The symbol name for the two fields above.
    QString batteryIcon() const { return batteryIcon(m_percentage, m_isCharging); }
    static QString batteryIcon(int percentage, bool isCharging);

    // Takes one snapshot; a missing snapshot, an empty list or a source without a description changes nothing.
    void refresh();

Q_SIGNALS:
    void percentageChanged();
    void isChargingChanged();
    void batteryIconChanged();

private:
    PowerSource &m_powerSource;
    Scheduler &m_scheduler;
    Scheduler::TimerId m_timer = 0;
    int m_percentage = 100;
    bool m_isCharging = false;
};

} // namespace tobrin

/*
 * Keeps settings in a map, so they vanish with the object and nothing reaches disk.
 */
#pragma once

#include "Tobrin/platform/SettingsStore.h"

#include <QMap>

namespace tobrin::sim {

// Settings held in memory for one test or scenario.
class SimSettingsStore : public SettingsStore {
public:
    // A missing key gives an invalid QVariant; contains() tells it apart from a key stored with an
    // invalid value.
    QVariant value(const QString &key) const override { return m_values.value(key); }
    void setValue(const QString &key, const QVariant &value) override { m_values.insert(key, value); }
    void remove(const QString &key) override { m_values.remove(key); }
    bool contains(const QString &key) const override { return m_values.contains(key); }

    const QMap<QString, QVariant> &all() const { return m_values; }

private:
    QMap<QString, QVariant> m_values;
};

} // namespace tobrin::sim

/*
 * Maps each typed setting declaration onto the settings store: the overload chosen by the
 * declaration's type picks the matching accessor and passes on its key and, for reads, its
 * default. Nothing is cached here, so each read asks the store again.
 */
#include "Tobrin/model/Settings.h"

#include "Tobrin/platform/SettingsStore.h"

namespace tobrin {

bool readSetting(const SettingsStore &store, const BoolSetting &setting)
{
    return store.boolValue(setting.key.toString(), setting.defaultValue);
}

QString readSetting(const SettingsStore &store, const TextSetting &setting)
{
    return store.stringValue(setting.key.toString(), setting.defaultValue.toString());
}

double readSetting(const SettingsStore &store, const NumberSetting &setting)
{
    return store.doubleValue(setting.key.toString(), setting.defaultValue);
}

void writeSetting(SettingsStore &store, const BoolSetting &setting, bool value)
{
    store.setValue(setting.key.toString(), value);
}

void writeSetting(SettingsStore &store, const TextSetting &setting, const QString &value)
{
    store.setValue(setting.key.toString(), value);
}

void writeSetting(SettingsStore &store, const NumberSetting &setting, double value)
{
    store.setValue(setting.key.toString(), value);
}

// Tells a stored value from a default, which readSetting cannot: backlightLevel reads 0.85 both
// when unset and when 0.85 is stored.
bool hasSetting(const SettingsStore &store, QStringView key) { return store.contains(key.toString()); }

void removeSetting(SettingsStore &store, const BoolSetting &setting) { store.remove(setting.key.toString()); }

void removeSetting(SettingsStore &store, const TextSetting &setting) { store.remove(setting.key.toString()); }

} // namespace tobrin

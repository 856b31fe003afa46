#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>

namespace tobrin {

class SettingsStore;

// One stored setting: its key in the settings store and the value it reads as while nothing of its kind is
// stored. A Boolean setting reads a stored value with no Boolean reading ("maybe", a list) as its default too.
struct BoolSetting {
    QStringView key;
    bool defaultValue;
};

// A setting stored as text, such as an enumeration's raw value.
struct TextSetting {
    QStringView key;
    QStringView defaultValue;
};

// Every setting the program stores, declared once. Code reads and writes them through readSetting and
// writeSetting; views list them through kAllSettings.
namespace setting {

// The master switch and the two group switches of key interception.
inline constexpr BoolSetting interceptionEnabled { u"Tobrin_InterceptionEnabled", true };
inline constexpr BoolSetting functionKeysEnabled { u"Tobrin_FunctionKeysEnabled", true };
inline constexpr BoolSetting otherKeysEnabled { u"Tobrin_OtherKeysEnabled", true };
// Which used actions the action list shows first: "Frequent" or "Recent".
inline constexpr TextSetting actionUsageFilter { u"com.tobrin.actionUsageFilter", u"Frequent" };
// Whether the program opens at login.
inline constexpr BoolSetting openAtStartup { u"Tobrin_OpenAtStartup", true };
// The Dock icon after a launch at login, by raw value; empty while unset, when the older switch below decides.
inline constexpr TextSetting startupDockMode { u"Tobrin_StartupDockMode", u"" };
// The older form of the Dock choice, still written beside it: true hides the Dock icon.
inline constexpr BoolSetting legacyBackgroundMode { u"Tobrin_BackgroundModeEnabled", true };
// What the program does in the background, by raw value.
inline constexpr TextSetting backgroundBehavior { u"Tobrin_BackgroundBehavior", u"menuBarOnly" };

} // namespace setting

enum class SettingType : std::uint8_t { boolean, text };

// One row of the settings table.
struct SettingInfo {
    QStringView key;
    SettingType type;
    // The default as stored text ("true", "false" or the text itself).
    QStringView defaultValue;
};

inline constexpr std::array<SettingInfo, 8> kAllSettings { {
    { setting::interceptionEnabled.key, SettingType::boolean, u"true" },
    { setting::functionKeysEnabled.key, SettingType::boolean, u"true" },
    { setting::otherKeysEnabled.key, SettingType::boolean, u"true" },
    { setting::actionUsageFilter.key, SettingType::text, setting::actionUsageFilter.defaultValue },
    { setting::openAtStartup.key, SettingType::boolean, u"true" },
    { setting::startupDockMode.key, SettingType::text, setting::startupDockMode.defaultValue },
    { setting::legacyBackgroundMode.key, SettingType::boolean, u"true" },
    { setting::backgroundBehavior.key, SettingType::text, setting::backgroundBehavior.defaultValue },
} };

// The stored value, or the setting's default when nothing of its kind is stored.
bool readSetting(const SettingsStore &store, const BoolSetting &setting);
QString readSetting(const SettingsStore &store, const TextSetting &setting);
void writeSetting(SettingsStore &store, const BoolSetting &setting, bool value);
void writeSetting(SettingsStore &store, const TextSetting &setting, const QString &value);
void removeSetting(SettingsStore &store, const BoolSetting &setting);
void removeSetting(SettingsStore &store, const TextSetting &setting);

} // namespace tobrin

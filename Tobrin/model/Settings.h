#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <variant>

namespace tobrin {

class SettingsStore;

enum class SettingType : std::uint8_t { boolean, text, number, bytes };

// One stored setting: its key in the settings store and the value it reads as while nothing of its kind is
// stored. A Boolean setting reads a stored value with no Boolean reading ("maybe", a list) as its default too.
struct BoolSetting {
    static constexpr SettingType kType = SettingType::boolean;
    QStringView key;
    bool defaultValue;
};

// A setting stored as text, such as an enumeration's raw value.
struct TextSetting {
    static constexpr SettingType kType = SettingType::text;
    QStringView key;
    QStringView defaultValue;
};

// A setting stored as a number; a stored value with no number reading reads as the default.
struct NumberSetting {
    static constexpr SettingType kType = SettingType::number;
    QStringView key;
    double defaultValue;
};

// A setting stored as raw bytes, such as a list kept as JSON; nothing stored is no bytes.
struct BytesSetting {
    static constexpr SettingType kType = SettingType::bytes;
    QStringView key;
};

// Every setting the program stores, declared once with its key, kind and default. Code reads and writes them
// through readSetting and writeSetting; the table kAllSettings below is made from these declarations.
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
// The studio keyboard's click sound, and the backlight level of the drawn keyboard (unclamped; it changes only
// the picture).
inline constexpr BoolSetting soundEnabled { u"Tobrin_SoundEnabled", true };
inline constexpr NumberSetting backlightLevel { u"Tobrin_BacklightLevel", 0.85 };
// Where earlier versions kept the scratchpad's whole text and the clipboard history (its stored list as JSON
// bytes). Both live in files of their own in the data folder now; these are read once, moved there and removed.
inline constexpr TextSetting quickScratchpadContent { u"Tobrin_QuickScratchpadContent", u"" };
inline constexpr BytesSetting clipboardHistoryItems { u"Tobrin_ClipboardHistory_Items" };

} // namespace setting

// One row of the settings table.
struct SettingInfo {
    QStringView key;
    SettingType type;
    // The value read while nothing of its kind is stored; none for bytes.
    std::variant<std::monostate, bool, QStringView, double> defaultValue;
};

// The table's row of a declaration.
template <typename Setting> constexpr SettingInfo settingInfo(const Setting &setting)
{
    if constexpr (requires { setting.defaultValue; })
        return { setting.key, Setting::kType, setting.defaultValue };
    else
        return { setting.key, Setting::kType, std::monostate {} };
}

template <typename... Settings> constexpr auto settingsTable(const Settings &...settings)
{
    return std::array<SettingInfo, sizeof...(Settings)> { settingInfo(settings)... };
}

// Every setting, in the order declared.
inline constexpr auto kAllSettings = settingsTable(setting::interceptionEnabled, setting::functionKeysEnabled,
    setting::otherKeysEnabled, setting::actionUsageFilter, setting::openAtStartup, setting::startupDockMode,
    setting::legacyBackgroundMode, setting::backgroundBehavior, setting::soundEnabled, setting::backlightLevel,
    setting::quickScratchpadContent, setting::clipboardHistoryItems);

// The stored value, or the setting's default when nothing of its kind is stored.
bool readSetting(const SettingsStore &store, const BoolSetting &setting);
QString readSetting(const SettingsStore &store, const TextSetting &setting);
double readSetting(const SettingsStore &store, const NumberSetting &setting);
void writeSetting(SettingsStore &store, const BoolSetting &setting, bool value);
void writeSetting(SettingsStore &store, const TextSetting &setting, const QString &value);
void writeSetting(SettingsStore &store, const NumberSetting &setting, double value);
// Whether anything is stored under the setting's key.
bool hasSetting(const SettingsStore &store, QStringView key);
void removeSetting(SettingsStore &store, const BoolSetting &setting);
void removeSetting(SettingsStore &store, const TextSetting &setting);

} // namespace tobrin

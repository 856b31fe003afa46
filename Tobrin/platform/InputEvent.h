#pragma once

#include <QStringView>

#include <cstdint>
#include <optional>

namespace tobrin {

// Event kinds by their system numbers; the taps and the application's monitors share them. Other numbers
// (mouse events, for instance) may arrive and are carried as they are.
enum class InputEventType : std::uint32_t {
    keyDown = 10,
    keyUp = 11,
    flagsChanged = 12,
    systemDefined = 14,
    // Only taps receive these two, when the system turned the tap off.
    tapDisabledByTimeout = 0xFFFFFFFE,
    tapDisabledByUserInput = 0xFFFFFFFF,
};

// The modifier bits of an event's flag word.
namespace ModifierFlag {
constexpr std::uint64_t shift = 0x20000;
constexpr std::uint64_t control = 0x40000;
constexpr std::uint64_t option = 0x80000;
constexpr std::uint64_t command = 0x100000;
constexpr std::uint64_t secondaryFn = 0x800000;
} // namespace ModifierFlag

// The subtype of a system-defined event that carries a media key.
constexpr std::int32_t kMediaKeySubtype = 8;

// One event as a road delivers it: the keyboard fields of tap and application events, the media fields of
// system-defined events and, for the HID monitor, the raw element value. A road fills what it has.
struct InputEvent {
    InputEventType type = InputEventType::keyDown;
    std::uint16_t keyCode = 0;
    std::uint64_t flags = 0;
    // Non-zero for a key-down produced by holding the key.
    std::int64_t autorepeat = 0;
    // Whatever the sender wrote into the event; our own synthesised keys carry the own-event marker.
    std::int64_t userData = 0;
    std::int32_t subtype = 0;
    std::int64_t data1 = 0;
    std::uint32_t usagePage = 0;
    std::uint32_t usage = 0;
    std::int64_t value = 0;

    // The parts of a media key's data1.
    int mediaKeyType() const { return static_cast<int>((static_cast<std::uint64_t>(data1) >> 16) & 0xFFFF); }
    bool mediaKeyIsDown() const { return ((static_cast<std::uint64_t>(data1) >> 8) & 0xFF) == 0x0A; }
    bool mediaKeyRepeats() const { return (data1 & 1) != 0; }
    bool isMediaKey() const { return type == InputEventType::systemDefined && subtype == kMediaKeySubtype; }

    // data1 of a media-key event with the given parts.
    static constexpr std::int64_t mediaData1(int keyType, bool down, bool repeat = false)
    {
        return (static_cast<std::int64_t>(keyType & 0xFFFF) << 16) | (down ? 0x0A00 : 0x0B00) | (repeat ? 1 : 0);
    }
};

// The names by which scenarios and traces write the event kinds.
struct InputEventTypeName {
    InputEventType type;
    QStringView name;
};
inline constexpr InputEventTypeName kInputEventTypeNames[] = {
    { InputEventType::keyDown, u"keyDown" },
    { InputEventType::keyUp, u"keyUp" },
    { InputEventType::flagsChanged, u"flagsChanged" },
    { InputEventType::systemDefined, u"systemDefined" },
    { InputEventType::tapDisabledByTimeout, u"tapDisabledByTimeout" },
    { InputEventType::tapDisabledByUserInput, u"tapDisabledByUserInput" },
};

// The kind's name, or an empty view for a number without one.
constexpr QStringView inputEventTypeName(InputEventType type)
{
    for (const auto &row : kInputEventTypeNames) {
        if (row.type == type)
            return row.name;
    }
    return {};
}

inline std::optional<InputEventType> inputEventTypeFromName(QStringView name)
{
    for (const auto &row : kInputEventTypeNames) {
        if (row.name == name)
            return row.type;
    }
    return std::nullopt;
}

} // namespace tobrin

/*
 * Describes the supported keys and finds the key that an incoming code belongs to. One constant
 * table, indexed by the enum value, holds each key's texts, key code and default action; the list
 * of all keys is derived from it, and the key groups are slices of that list. The lookups by key
 * code, system key type and HID usage are separate switches that give none for an unknown number.
 * A usage with a page is tried against that page's own table first and then as a keyboard usage.
 * Nothing here changes at run time, so calls need no order.
 */
#include "Tobrin/model/FKey.h"

namespace tobrin {

namespace {

// The views point at string literals, which live as long as the program, so a row owns no memory
// and the table can be constexpr.
struct KeyInfo {
    FKey key;
    QStringView rawValue;
    QStringView displayName;
    QStringView defaultLabel;
    QStringView defaultIcon;
    std::uint16_t virtualKeyCode;
    KeyAction defaultAction;
};

// One row per key, in declaration order.
constexpr KeyInfo kKeys[] = {
    { FKey::f1, u"F1", u"F1", u"Brightness Down", u"sun.min.fill", 122, KeyAction::brightnessDown },
    { FKey::f2, u"F2", u"F2", u"Brightness Up", u"sun.max.fill", 120, KeyAction::brightnessUp },
    { FKey::f3, u"F3", u"F3", u"Mission Control", u"rectangle.3.group.fill", 99, KeyAction::missionControl },
    { FKey::f4, u"F4", u"F4", u"Spotlight", u"magnifyingglass", 118, KeyAction::spotlight },
    { FKey::f5, u"F5", u"F5", u"Dictation", u"mic.fill", 96, KeyAction::dictation },
    { FKey::f6, u"F6", u"F6", u"Do Not Disturb", u"moon.fill", 97, KeyAction::doNotDisturb },
    { FKey::f7, u"F7", u"F7", u"Rewind", u"backward.fill", 98, KeyAction::previousTrack },
    { FKey::f8, u"F8", u"F8", u"Play/Pause", u"playpause.fill", 100, KeyAction::playPause },
    { FKey::f9, u"F9", u"F9", u"Fast Forward", u"forward.fill", 101, KeyAction::nextTrack },
    { FKey::f10, u"F10", u"F10", u"Mute", u"speaker.slash.fill", 109, KeyAction::mute },
    { FKey::f11, u"F11", u"F11", u"Volume Down", u"speaker.wave.1.fill", 103, KeyAction::volumeDown },
    { FKey::f12, u"F12", u"F12", u"Volume Up", u"speaker.wave.3.fill", 111, KeyAction::volumeUp },
    { FKey::capsLock, u"CapsLock", u"Caps Lock (⇪)", u"Caps Lock", u"capslock.fill", 57, KeyAction::nativeCapsLock },
    { FKey::rightOption, u"RightOption", u"Right Option (⌥)", u"Right Option", u"option", 61,
        KeyAction::nativeRightOption },
    { FKey::rightCommand, u"RightCommand", u"Right Command (⌘)", u"Right Command", u"command", 54,
        KeyAction::nativeRightCommand },
    { FKey::fnGlobe, u"FnGlobe", u"Function / Globe (fn 🌐)", u"Function / Globe", u"globe", 63,
        KeyAction::nativeFnGlobe },
    { FKey::section, u"Section", u"Section (§/±)", u"Section (§/±)", u"paragraphsign", 10, KeyAction::nativeSection },
    { FKey::f13, u"F13", u"F13", u"F13", u"f.cursive", 105, KeyAction::unassigned },
    { FKey::f14, u"F14", u"F14", u"F14", u"f.cursive", 107, KeyAction::unassigned },
    { FKey::f15, u"F15", u"F15", u"F15", u"f.cursive", 113, KeyAction::unassigned },
    { FKey::f16, u"F16", u"F16", u"F16", u"f.cursive", 106, KeyAction::unassigned },
    { FKey::f17, u"F17", u"F17", u"F17", u"f.cursive", 64, KeyAction::unassigned },
    { FKey::f18, u"F18", u"F18", u"F18", u"f.cursive", 79, KeyAction::unassigned },
    { FKey::f19, u"F19", u"F19", u"F19", u"f.cursive", 80, KeyAction::unassigned },
};

// info() goes straight to the row at the enum's value. A missing or swapped row would hand one key
// the texts and default action of another, so the build stops instead.
static_assert(std::size(kKeys) == kFKeyCount);
static_assert(rowsInDeclarationOrder(kKeys, &KeyInfo::key));

// Taken from the table rather than listed again, so a new row appears here by itself.
constexpr auto kAllKeys = casesOf(kKeys, &KeyInfo::key);

// Sizes of three consecutive slices of kAllKeys: indexes 0 to 11, 12 to 16 and 17 to 23. A new key
// has to be placed inside its group and counted here, or the groups after it shift.
constexpr std::size_t kFunctionRowCount = 12;
constexpr std::size_t kPrimeSpecialCount = 5;
constexpr std::size_t kExtendedCount = 7;
static_assert(kFunctionRowCount + kPrimeSpecialCount + kExtendedCount == kFKeyCount);

// No bounds check is made, so `key` must be a declared enumerator.
const KeyInfo &info(FKey key) { return kKeys[static_cast<std::size_t>(key)]; }

// HID usage pages whose usages differ from the keyboard page's.
constexpr std::uint32_t kAppleVendorKeyboardPage = 0xFF01;
constexpr std::uint32_t kConsumerPage = 0x0C;

// Usages are decimal here and hexadecimal in the other HID tables, which hides overlaps: 50 gives
// F6 on this page, while the same number, 0x32, is the section key as a keyboard usage.
std::optional<FKey> fromAppleVendorUsage(std::uint32_t usage)
{
    switch (usage) {
    case 3:
        return FKey::fnGlobe;
    case 4:
    case 16:
    case 32:
        return FKey::f3;
    case 33:
    case 48:
        return FKey::f4;
    case 49:
    case 207:
        return FKey::f5;
    case 47:
    case 50:
        return FKey::f6;
    default:
        return std::nullopt;
    }
}

// Media usages lead to the key whose default action does the same thing: mute, 0xE2, gives F10,
// whose row in kKeys has KeyAction::mute. If a default moves to another key, the matching case has
// to follow.
std::optional<FKey> fromConsumerUsage(std::uint32_t usage)
{
    switch (usage) {
    case 0x6F: // display brightness increment
        return FKey::f2;
    case 0x70: // display brightness decrement
        return FKey::f1;
    case 0xB0: // play
    case 0xCD: // play/pause
        return FKey::f8;
    case 0xB5: // scan next track
        return FKey::f9;
    case 0xB6: // scan previous track
        return FKey::f7;
    case 0xE2: // mute
        return FKey::f10;
    case 0xE9: // volume increment
        return FKey::f12;
    case 0xEA: // volume decrement
        return FKey::f11;
    case 0x29D:
        return FKey::fnGlobe;
    default:
        return std::nullopt;
    }
}

} // namespace

// Searches the rawValue column, not the shown name: "CapsLock" is the text to match, not "Caps
// Lock (⇪)".
template <> std::optional<FKey> fromRaw<FKey>(QStringView text)
{
    return caseWithRawValue(kKeys, &KeyInfo::key, &KeyInfo::rawValue, text);
}

template <> std::span<const FKey> allCases<FKey>() { return kAllKeys; }

// The span points into kAllKeys, which lasts for the whole program, so callers may keep it.
// fkeyFromHidUsage depends on its order.
std::span<const FKey> functionRowKeys() { return std::span(kAllKeys).subspan(0, kFunctionRowCount); }

std::span<const FKey> primeSpecialKeys() { return std::span(kAllKeys).subspan(kFunctionRowCount, kPrimeSpecialCount); }

std::span<const FKey> extendedFKeys()
{
    // Starts at 12 + 5 = 17, the index of F13, and runs for 7 keys to F19.
    return std::span(kAllKeys).subspan(kFunctionRowCount + kPrimeSpecialCount, kExtendedCount);
}

// These accessors read one column each of the key's row; fromRaw is the way back from rawValue.
QString rawValue(FKey key) { return staticString(info(key).rawValue); }
QString displayName(FKey key) { return staticString(info(key).displayName); }
QString defaultLabel(FKey key) { return staticString(info(key).defaultLabel); }
QString defaultIcon(FKey key) { return staticString(info(key).defaultIcon); }
std::uint16_t virtualKeyCode(FKey key) { return info(key).virtualKeyCode; }
KeyAction defaultAction(FKey key) { return info(key).defaultAction; }

std::optional<FKey> fkeyFromKeyCode(std::uint16_t keyCode)
{
    // The first code of each key is its own virtual key code; the others are codes the same key also
    // arrives with.
    switch (keyCode) {
    // The first codes repeat the virtualKeyCode column of kKeys, so looking up a key's own code
    // gives that key again. The two are kept in step by hand. A code may stand under one key only,
    // since a repeated case label does not compile.
    case 122:
    case 145:
        return FKey::f1;
    case 120:
    case 144:
        return FKey::f2;
    case 99:
    case 160:
        return FKey::f3;
    case 118:
    case 131:
    case 177:
        return FKey::f4;
    case 96:
    case 127:
    case 178:
        return FKey::f5;
    case 97:
    case 180:
        return FKey::f6;
    case 98:
    case 130:
        return FKey::f7;
    case 100:
    case 133:
        return FKey::f8;
    case 101:
    case 132:
        return FKey::f9;
    case 109:
    case 146:
        return FKey::f10;
    case 103:
    case 147:
        return FKey::f11;
    case 111:
    case 148:
        return FKey::f12;
    case 57:
        return FKey::capsLock;
    case 61:
        return FKey::rightOption;
    case 54:
        return FKey::rightCommand;
    case 63:
    case 179:
        return FKey::fnGlobe;
    case 10:
        return FKey::section;
    case 105:
        return FKey::f13;
    case 107:
        return FKey::f14;
    case 113:
        return FKey::f15;
    case 106:
        return FKey::f16;
    case 64:
        return FKey::f17;
    case 79:
        return FKey::f18;
    case 80:
        return FKey::f19;
    default:
        return std::nullopt;
    }
}

// These numbers are a space of their own and must not be mixed with key codes or HID usages: 3
// means brightness down and F1 here, but fnGlobe in fkeyFromHidUsage.
std::optional<FKey> fkeyFromSystemKeyType(int keyType)
{
    // Media key types of system-defined events, mapped to the function key whose default they match.
    switch (keyType) {
    case 0: // sound up
        return FKey::f12;
    case 1: // sound down
        return FKey::f11;
    case 2: // brightness up
        return FKey::f2;
    case 3: // brightness down
        return FKey::f1;
    case 7: // mute
        return FKey::f10;
    case 16: // play
        return FKey::f8;
    case 17: // next
        return FKey::f9;
    case 18: // previous
        return FKey::f7;
    case 21: // keyboard illumination up
        return FKey::f6;
    case 22: // keyboard illumination down
        return FKey::f5;
    default:
        return std::nullopt;
    }
}

std::optional<FKey> fkeyFromHidUsage(std::uint32_t usage)
{
    // Twelve consecutive usages map onto the twelve keys by offset: 0x41 - 0x3A = 7 gives F8, and
    // the last, 0x45, gives index 11. The range test keeps the index inside the span.
    if (usage >= 0x3A && usage <= 0x45)
        return functionRowKeys()[usage - 0x3A]; // F1 to F12
    // The same for seven keys: 0x68 gives index 0, F13, and 0x6E gives index 6, F19.
    if (usage >= 0x68 && usage <= 0x6E)
        return extendedFKeys()[usage - 0x68]; // F13 to F19
    switch (usage) {
    case 0x39:
        return FKey::capsLock;
    case 0xE6:
        return FKey::rightOption;
    case 0xE7:
        return FKey::rightCommand;
    case 0x32:
    case 0x64:
        return FKey::section;
    // Both usages also stand in the page tables above; repeating them lets a usage that comes
    // without its page still find the key.
    case 3:
    case 0x29D:
        return FKey::fnGlobe;
    default:
        return std::nullopt;
    }
}

// The page's own table must be asked first because numbers repeat between pages. Usage 0x32 on the
// Apple vendor page gives F6; asked as a keyboard usage first, it would give the section key.
std::optional<FKey> fkeyFromPageUsage(std::uint32_t page, std::uint32_t usage)
{
    std::optional<FKey> key;
    if (page == kAppleVendorKeyboardPage)
        key = fromAppleVendorUsage(usage);
    else if (page == kConsumerPage)
        key = fromConsumerUsage(usage);
    // A usage without a row of its own page is read as a keyboard-page usage.
    return key ? key : fkeyFromHidUsage(usage);
}

} // namespace tobrin

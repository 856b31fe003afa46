/*
 * Holds the fixed table of drawn keys and finds keys in it by identifier or by F-key. Small
 * constexpr helpers fill in the fields that similar keys share, and keys that need more are
 * written out in full. The table is a compile-time constant, so nothing has to be set up before
 * the first call. A key's index is simply its place in the table, so moving an entry changes the
 * index of every key between its old and new place.
 */
#include "Tobrin/studio_keyboard/StudioKey.h"

#include <array>

namespace tobrin {

namespace {

using enum StudioKeyKind;
using A = LegendAlignment;

// Letters pass no second legend and keep an empty subLabel; digits and punctuation pass the
// shifted character.
constexpr StudioKey typing(int row, QStringView id, QStringView label, QStringView subLabel = {})
{
    return { .id = id, .kind = standard, .row = row, .units = 1.0, .label = label, .subLabel = subLabel };
}
// For typing keys that carry both a word and an icon, whatever their width: control and the left
// option key pass 1.0 unit.
constexpr StudioKey wide(int row, QStringView id, double units, QStringView label, QStringView icon, A alignment)
{
    return {
        .id = id, .kind = standard, .row = row, .units = units, .label = label, .icon = icon, .alignment = alignment
    };
}
// The identifier doubles as the legend. Setting fkey is what makes the key customizable and lets
// the lookup by FKey find it.
constexpr StudioKey fn(FKey key, QStringView id)
{
    return { .id = id, .kind = functionKey, .row = 0, .units = 1.0, .label = id, .fkey = key };
}
constexpr StudioKey arrowKey(QStringView id, QStringView icon)
{
    // Each arrow counts one unit here although the four share a cluster of 3, so adding up the
    // units of row 5 gives 15.5 where the cluster makes it 14.5. The other rows add up to 14.5
    // directly, such as 1.25 + 12 + 1.25 for the function row.
    return { .id = id, .kind = arrow, .row = 5, .units = 1.0, .icon = icon };
}

// clang-format off
constexpr std::array<StudioKey, kStudioKeyCount> kKeys { {
    // Row 1: esc, F1 to F12, Touch ID.
    { .id = u"esc", .kind = standard, .row = 0, .units = 1.25, .label = u"esc", .alignment = A::topLeading,
        .labelSizeFactor = 0.25, .labelSizeFloor = 8.0 },
    fn(FKey::f1, u"F1"), fn(FKey::f2, u"F2"), fn(FKey::f3, u"F3"), fn(FKey::f4, u"F4"), fn(FKey::f5, u"F5"),
    fn(FKey::f6, u"F6"), fn(FKey::f7, u"F7"), fn(FKey::f8, u"F8"), fn(FKey::f9, u"F9"), fn(FKey::f10, u"F10"),
    fn(FKey::f11, u"F11"), fn(FKey::f12, u"F12"),
    { .id = u"touchID", .kind = touchId, .row = 0, .units = 1.25 },
    // Row 2: the number row.
    typing(1, u"~", u"`", u"~"), typing(1, u"1", u"1", u"!"), typing(1, u"2", u"2", u"@"),
    typing(1, u"3", u"3", u"#"), typing(1, u"4", u"4", u"$"), typing(1, u"5", u"5", u"%"),
    typing(1, u"6", u"6", u"^"), typing(1, u"7", u"7", u"&"), typing(1, u"8", u"8", u"*"),
    typing(1, u"9", u"9", u"("), typing(1, u"0", u"0", u")"), typing(1, u"-", u"-", u"_"),
    typing(1, u"=", u"=", u"+"),
    wide(1, u"delete", 1.5, u"delete", u"delete.left", A::trailing),
    // Row 3: the QWERTY row.
    wide(2, u"tab", 1.5, u"tab", u"arrow.right.to.line", A::leading),
    typing(2, u"Q", u"Q"), typing(2, u"W", u"W"), typing(2, u"E", u"E"), typing(2, u"R", u"R"),
    typing(2, u"T", u"T"), typing(2, u"Y", u"Y"), typing(2, u"U", u"U"), typing(2, u"I", u"I"),
    typing(2, u"O", u"O"), typing(2, u"P", u"P"), typing(2, u"[", u"[", u"{"), typing(2, u"]", u"]", u"}"),
    typing(2, u"\\", u"\\", u"|"),
    // Row 4: the home row.
    { .id = u"caps lock", .kind = capsLock, .row = 3, .units = 1.75, .label = u"caps lock",
        .alignment = A::bottomLeading, .fkey = FKey::capsLock, .pressedAlias = u"CapsLock" },
    typing(3, u"A", u"A"), typing(3, u"S", u"S"), typing(3, u"D", u"D"),
    { .id = u"F", .kind = standard, .row = 3, .units = 1.0, .label = u"F", .hasTactileNub = true },
    typing(3, u"G", u"G"), typing(3, u"H", u"H"),
    { .id = u"J", .kind = standard, .row = 3, .units = 1.0, .label = u"J", .hasTactileNub = true },
    typing(3, u"K", u"K"), typing(3, u"L", u"L"), typing(3, u";", u";", u":"), typing(3, u"'", u"'", u"\""),
    wide(3, u"return", 1.75, u"return", u"return", A::trailing),
    // Row 5: the bottom row.
    wide(4, u"shift_left", 2.25, u"shift", u"arrow.up", A::leading),
    typing(4, u"Z", u"Z"), typing(4, u"X", u"X"), typing(4, u"C", u"C"), typing(4, u"V", u"V"),
    typing(4, u"B", u"B"), typing(4, u"N", u"N"), typing(4, u"M", u"M"), typing(4, u",", u",", u"<"),
    typing(4, u".", u".", u">"), typing(4, u"/", u"/", u"?"),
    wide(4, u"shift_right", 2.25, u"shift", u"arrow.up", A::trailing),
    // Row 6: the modifier row, ending in the arrow cluster.
    { .id = u"FnGlobe", .kind = special, .row = 5, .units = 1.0, .label = u"fn", .icon = u"globe",
        .alignment = A::leading, .fkey = FKey::fnGlobe },
    wide(5, u"control", 1.0, u"control", u"control", A::leading),
    wide(5, u"option_left", 1.0, u"option", u"option", A::leading),
    wide(5, u"command_left", 1.25, u"command", u"command", A::trailing),
    { .id = u"space", .kind = space, .row = 5, .units = 5.0 },
    { .id = u"RightCommand", .kind = special, .row = 5, .units = 1.25, .label = u"command", .icon = u"command",
        .alignment = A::leading, .fkey = FKey::rightCommand },
    { .id = u"RightOption", .kind = special, .row = 5, .units = 1.0, .label = u"option", .icon = u"option",
        .alignment = A::trailing, .fkey = FKey::rightOption },
    arrowKey(u"arrow_left", u"chevron.left"), arrowKey(u"arrow_up", u"chevron.up"),
    arrowKey(u"arrow_down", u"chevron.down"), arrowKey(u"arrow_right", u"chevron.right"),
} };
// clang-format on

} // namespace

// The view stays valid for the whole run, since the table and its string literals are static. The
// rows hold 14, 14, 14, 13, 12 and 11 keys, which makes 78. An entry beyond kStudioKeyCount does
// not compile, but one too few leaves a default key with an empty identifier at the end, so the
// count has to change with the table.
std::span<const StudioKey> studioKeys() { return kKeys; }

std::optional<int> studioKeyIndex(QStringView id)
{
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        // The comparison is exact and case-sensitive, and pressedAlias is not searched: "caps
        // lock" gives 42, "CapsLock" gives none.
        if (kKeys[i].id == id)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

std::optional<int> studioKeyIndex(FKey key)
{
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        // An empty fkey never equals a key, so ordinary keys are passed over: FKey::rightCommand
        // gives 72 and skips the left command key at 70, which has no fkey.
        if (kKeys[i].fkey == key)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

} // namespace tobrin

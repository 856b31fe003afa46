/*
 * Translates a virtual key code into the studio's name for the key, asking the program's own keys
 * first and a fixed table after them.
 */
#include "Tobrin/engine/StudioKeyIds.h"

#include "Tobrin/model/FKey.h"
#include "Tobrin/model/RawEnum.h"

#include <QStringView>

namespace tobrin {

namespace {

// Indexed by key code, 0 to 126; an empty entry is a code the studio does not draw.
// clang-format off
constexpr QStringView kIdentifiers[127] = {
    /*   0 */ u"A", u"S", u"D", u"F", u"H", u"G", u"Z", u"X", u"C", u"V",
    /*  10 */ {}, u"B", u"Q", u"W", u"E", u"R", u"Y", u"T", u"1", u"2",
    /*  20 */ u"3", u"4", u"6", u"5", {}, u"9", u"7", {}, u"8", u"0",
    /*  30 */ {}, u"O", u"U", {}, u"I", u"P", u"return", u"L", u"J", {},
    /*  40 */ u"K", {}, {}, {}, {}, u"N", u"M", {}, u"tab", u"space",
    /*  50 */ {}, u"delete", {}, u"esc", {}, u"command_left", u"shift_left", {}, u"option_left", u"control",
    /*  60 */ u"shift_left", {}, u"control", {}, {}, {}, {}, {}, {}, {},
    /*  70 */ {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
    /*  80 */ {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
    /*  90 */ {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
    /* 100 */ {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
    /* 110 */ {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
    /* 120 */ {}, {}, {}, u"arrow_left", u"arrow_right", u"arrow_down", u"arrow_up",
};
// clang-format on

} // namespace

std::optional<QString> studioKeyIdentifier(std::uint16_t keyCode)
{
    // This comes before the range check because a key of the program may have a code beyond the
    // table, and its raw value wins over a table entry.
    if (const std::optional<FKey> key = fkeyFromKeyCode(keyCode))
        return rawValue(*key);
    // The size is tested first, so the table is not read past its end. Code 36 gives "return",
    // code 10 is empty and gives nothing. Names are not unique: 56 and 60 are both "shift_left" in
    // the table.
    if (keyCode >= std::size(kIdentifiers) || kIdentifiers[keyCode].isEmpty())
        return std::nullopt;
    return staticString(kIdentifiers[keyCode]);
}

} // namespace tobrin

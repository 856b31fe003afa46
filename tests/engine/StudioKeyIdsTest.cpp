/*
 * Looks up a table of key codes with studioKeyIdentifier and compares each answer with the
 * expected name, or with no answer at all. The function keeps no state that the test has to
 * prepare, so the rows are independent and can be extended in any order.
 */
#include "Tobrin/engine/StudioKeyIds.h"

#include <gtest/gtest.h>

using tobrin::studioKeyIdentifier;

TEST(StudioKeyIds, NamesTheDrawnKeys)
{
    struct Case {
        std::uint16_t code;
        const char *identifier; // null: none
    };
    // Several codes may share one name: 56 and 60 both give "shift_left", 59 and 62 both
    // "control", and 96 and 127 both "F5". The mapping therefore cannot be reversed from name to
    // code.
    const Case cases[] = {
        { 0, "A" },
        { 9, "V" },
        { 11, "B" },
        { 17, "T" },
        { 18, "1" },
        { 22, "6" },
        { 23, "5" },
        { 25, "9" },
        { 29, "0" },
        { 36, "return" },
        { 40, "K" },
        { 48, "tab" },
        { 49, "space" },
        { 51, "delete" },
        { 53, "esc" },
        { 55, "command_left" },
        { 56, "shift_left" },
        { 60, "shift_left" },
        { 58, "option_left" },
        { 59, "control" },
        { 62, "control" },
        { 123, "arrow_left" },
        { 124, "arrow_right" },
        { 125, "arrow_down" },
        { 126, "arrow_up" },
        // The program's own keys answer with their raw value, also above 126.
        { 10, "Section" },
        { 57, "CapsLock" },
        { 54, "RightCommand" },
        { 61, "RightOption" },
        { 63, "FnGlobe" },
        { 96, "F5" },
        { 127, "F5" },
        { 145, "F1" },
        { 80, "F19" },
        // Punctuation and undrawn keys.
        { 24, nullptr },
        { 27, nullptr },
        { 30, nullptr },
        { 33, nullptr },
        { 39, nullptr },
        { 41, nullptr },
        { 44, nullptr },
        { 47, nullptr },
        { 50, nullptr },
        { 52, nullptr },
        { 65, nullptr },
        { 122, "F1" },
        { 128, nullptr },
        { 200, nullptr },
        { 65535, nullptr },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const std::optional<QString> id = studioKeyIdentifier(c.code);
        // A null name needs its own branch, since fromUtf8(nullptr) gives a null string and not a
        // missing one. The text streamed after EXPECT_FALSE is evaluated only on failure, when the
        // optional does hold a value.
        if (c.identifier)
            EXPECT_EQ(id, QString::fromUtf8(c.identifier));
        else
            EXPECT_FALSE(id.has_value()) << id->toStdString();
    }
}

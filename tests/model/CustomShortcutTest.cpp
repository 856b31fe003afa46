/*
 * Checks how a shortcut becomes text, when it counts as having a key, and what equality compares.
 * Fields left out of an initializer take their defaults.
 */
#include "Tobrin/model/CustomShortcut.h"

#include <gtest/gtest.h>

using namespace tobrin;
using namespace Qt::Literals::StringLiterals;

TEST(CustomShortcut, DisplayStringOrdersModifiersAndUpperCasesOnlyForDisplay)
{
    // Designated initializers must follow the field declaration order, so command comes first here
    // while the expected text puts it last. Upper-casing may lengthen the text: ß becomes SS.
    const struct {
        CustomShortcut shortcut;
        QString expected;
    } cases[] = {
        { { .command = true, .keyCode = 8, .keyDisplay = u"c"_s }, u"⌘ C"_s },
        { { .command = true, .option = true, .control = true, .shift = true, .keyCode = 40, .keyDisplay = u"k"_s },
            u"⌃ ⌥ ⇧ ⌘ K"_s },
        { { .shift = true, .keyCode = 0, .keyDisplay = u"a"_s }, u"⇧ A"_s },
        { { .command = true, .option = true, .control = true, .shift = true }, u"⌃ ⌥ ⇧ ⌘"_s },
        { { .keyCode = 122, .keyDisplay = u"F1"_s }, u"F1"_s },
        { { .keyCode = 49, .keyDisplay = u"ß"_s }, u"SS"_s },
        { {}, u""_s },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(c.shortcut.displayString(), c.expected);
    }
    // The stored text keeps its case.
    EXPECT_EQ(cases[2].shortcut.keyDisplay, u"a"_s);
}

TEST(CustomShortcut, HasKeyWhenEitherTheCodeOrTheTextIsSet)
{
    // The parentheses keep the preprocessor from splitting the braced list at its commas.
    EXPECT_FALSE((CustomShortcut { .command = true, .option = true, .control = true, .shift = true }).hasKey());
    EXPECT_TRUE((CustomShortcut { .keyCode = 0, .keyDisplay = u"a"_s }).hasKey()); // key code 0 is the A key
    EXPECT_TRUE((CustomShortcut { .keyCode = 36 }).hasKey());
}

TEST(CustomShortcut, EqualityIncludesTheIdentifier)
{
    const CustomShortcut a { .id = QUuid::createUuid(), .command = true, .keyCode = 8, .keyDisplay = u"c"_s };
    CustomShortcut b = a;
    EXPECT_EQ(a, b);
    // The copy shares the identifier, so a fresh one is the only difference here.
    b.id = QUuid::createUuid();
    EXPECT_NE(a, b);
    b = a;
    b.keyDisplay = u"C"_s;
    EXPECT_NE(a, b);
}

/*
 * Checks that SharedOptional compares, converts and falls back as std::optional does, and that
 * copies point at one stored value until one of them is assigned or reset, which leaves the others
 * with the old value.
 */
#include "Tobrin/model/SharedOptional.h"

#include <QString>

#include <gtest/gtest.h>

using namespace tobrin;
using namespace Qt::Literals::StringLiterals;

TEST(SharedOptional, ComparesAsTheStandardOptionalDoes)
{
    using Text = SharedOptional<QString>;
    const struct {
        Text a;
        std::optional<QString> b;
        bool equal;
    } cases[] = {
        { {}, std::nullopt, true },
        { {}, u""_s, false }, // empty is not the same as an empty text
        { u""_s, u""_s, true },
        { u"a"_s, u"a"_s, true },
        { u"a"_s, u"b"_s, false },
        { u"a"_s, std::nullopt, false },
    };
    // Equality is asked with either type on the left, since the two orders may resolve to
    // different operators, and then through both conversions.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.b.value_or(u"(none)"_s).toStdString());
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.b == c.a, c.equal);
        EXPECT_EQ(c.a == Text(c.b), c.equal);
        EXPECT_EQ(c.a.toOptional() == c.b, c.equal);
        EXPECT_EQ(c.a.has_value(), c.a.toOptional().has_value());
    }
    EXPECT_TRUE(Text() == std::nullopt);
    EXPECT_TRUE(Text(u"x"_s) == u"x"_s);
    EXPECT_EQ(Text().value_or(u"fallback"_s), u"fallback"_s);
    EXPECT_EQ(Text(u"x"_s).value_or(u"fallback"_s), u"x"_s);
}

TEST(SharedOptional, CopiesShareTheValueAndANewValueLeavesTheOthersAlone)
{
    SharedOptional<QString> original(u"kept"_s);
    SharedOptional<QString> copy = original;
    EXPECT_EQ(&*copy, &*original);

    copy = u"changed"_s;
    EXPECT_EQ(*original, u"kept"_s);
    EXPECT_EQ(*copy, u"changed"_s);

    // cleared is filled from original again between reset() and the nullopt assignment, so both
    // ways of emptying start from a shared value.
    SharedOptional<QString> cleared = original;
    cleared.reset();
    EXPECT_FALSE(cleared);
    EXPECT_EQ(*original, u"kept"_s);
    cleared = original;
    cleared = std::nullopt;
    EXPECT_TRUE(original.has_value());
}

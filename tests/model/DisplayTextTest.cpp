#include "Tobrin/model/DisplayText.h"

#include <gtest/gtest.h>

using namespace tobrin;
using namespace Qt::Literals::StringLiterals;

namespace {

// Characters made of several code points, each one user-perceived character.
const QString kThumbsUpDark = u"👍🏽"_s; // emoji with a skin-tone modifier
const QString kFamily = u"👨‍👩‍👧"_s; // emoji joined by zero-width joiners
const QString kFlag = u"🇩🇪"_s; // regional indicator pair
const QString kCombined = u"e\u0301"_s; // e with a combining acute accent
const QString kStacked = u"a\u0308\u0323"_s; // a with two combining marks

QString repeated(const QString &unit, int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += unit;
    return s;
}

} // namespace

TEST(DisplayText, CountsUserPerceivedCharacters)
{
    const struct {
        QString text;
        qsizetype length;
    } cases[] = {
        { u""_s, 0 },
        { u"abc"_s, 3 },
        { kThumbsUpDark, 1 },
        { kFamily, 1 },
        { kFlag, 1 },
        { kCombined, 1 },
        { kStacked, 1 },
        { u"x"_s + kFamily + kCombined + kFlag + u"\r\n"_s, 5 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(displayLength(c.text), c.length);
    }
}

TEST(DisplayText, CutsOnlyAboveTheLimitAndKeepsWholeCharacters)
{
    const struct {
        QString text;
        qsizetype maxWhole;
        qsizetype keep;
        QString expected;
    } cases[] = {
        { u"abcdefghijklmn"_s, 14, 12, u"abcdefghijklmn"_s },
        { u"abcdefghijklmno"_s, 14, 12, u"abcdefghijkl..."_s },
        { u""_s, 14, 12, u""_s },
        // Fourteen emoji of several code points each are still fourteen characters.
        { repeated(kThumbsUpDark, 14), 14, 12, repeated(kThumbsUpDark, 14) },
        { repeated(kThumbsUpDark, 15), 14, 12, repeated(kThumbsUpDark, 12) + u"..."_s },
        { repeated(kFamily, 17), 16, 14, repeated(kFamily, 14) + u"..."_s },
        { repeated(kCombined, 13), 12, 10, repeated(kCombined, 10) + u"..."_s },
        // The cut falls right after a character that has marks: they stay with it.
        { u"abcdefghi"_s + kStacked + u"xyz"_s, 12, 10, u"abcdefghi"_s + kStacked + u"..."_s },
        { u"abcdefghijk"_s + kFlag + u"q"_s, 12, 10, u"abcdefghij..."_s },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(cutForDisplay(c.text, c.maxWhole, c.keep), c.expected);
    }
}

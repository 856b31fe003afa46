#include "Tobrin/studio_keyboard/KeyLabelFit.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;

namespace {

// Every character one unit wide at the label's full size; `overhang` adds a width that does not shrink with the
// size, as a font's hinting does.
KeyLabelFit::Measure characters(double overhang = 0.0)
{
    return [overhang](const QString &text, double scale) {
        return static_cast<double>(text.size()) * scale + (text.isEmpty() ? 0.0 : overhang);
    };
}

KeyLabelFit::Room room(double width, int linesHigh = 3, int maxLines = 3, double floorScale = 0.7)
{
    return {
        .width = width, .height = linesHigh * 1.0, .lineHeight = 1.0, .floorScale = floorScale, .maxLines = maxLines
    };
}

} // namespace

TEST(KeyLabelFit, ALabelTakesOneLineThenWholeWordsOnMoreLinesThenASmallerSize)
{
    const struct {
        const char *name;
        QString text;
        KeyLabelFit::Room room;
        QStringList lines;
        double scale;
    } cases[] = {
        { "fits", u"Copy"_s, room(10.0), { u"Copy"_s }, 1.0 },
        { "one line at three quarters or more, as ever", u"Screen capture"_s, room(12.0), { u"Screen capture"_s },
            12.0 / 14.0 * 0.97 },
        // Two lines would take 0.88 of the size ("window left" is the longer either way); three take it whole.
        { "a third line for a clearly larger label", u"Snap window left"_s, room(10.0),
            { u"Snap"_s, u"window"_s, u"left"_s }, 1.0 },
        { "as many lines as the height takes", u"Snap window left"_s, room(10.0, 2), { u"Snap"_s, u"window left"_s },
            10.0 / 11.0 * 0.97 },
        { "the split whose longest line is shortest", u"Tidy a big Desktop"_s, room(11.0, 2, 2),
            { u"Tidy a big"_s, u"Desktop"_s }, 1.0 },
        { "a third line only where it makes the label clearly larger", u"abcdefghij k l"_s, room(9.5),
            { u"abcdefghij"_s, u"k l"_s }, 9.5 / 10.0 * 0.97 },
        { "below three quarters down to the floor", u"Scratchpad"_s, room(7.3), { u"Scratchpad"_s },
            7.3 / 10.0 * 0.97 },
        { "a slash stays with the word before it", u"AI Assistant / Prompt"_s, room(13.0, 2, 2),
            { u"AI Assistant /"_s, u"Prompt"_s }, 13.0 / 14.0 * 0.97 },
        { "an ampersand with the word after it", u"Quick Mute & Clean"_s, room(10.0, 2, 2),
            { u"Quick Mute"_s, u"& Clean"_s }, 1.0 },
        { "an empty label", QString(), room(10.0), { QString() }, 1.0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const KeyLabelFit fit = KeyLabelFit::fit(c.text, c.room, characters());
        EXPECT_EQ(fit.lines, c.lines);
        EXPECT_NEAR(fit.scale, c.scale, 1e-9);
        EXPECT_FALSE(fit.cut);
    }
}

TEST(KeyLabelFit, OnlyAWordTooWideAtTheFloorIsCutAndTheOthersStayWhole)
{
    const KeyLabelFit alone = KeyLabelFit::fit(u"Scratchpad"_s, room(6.5), characters());
    EXPECT_EQ(alone.lines, QStringList { u"Scratchpad"_s });
    EXPECT_NEAR(alone.scale, 0.7, 1e-9);
    EXPECT_TRUE(alone.cut);

    const KeyLabelFit among = KeyLabelFit::fit(u"Go Scratchpadding now"_s, room(8.0), characters());
    EXPECT_EQ(among.lines, (QStringList { u"Go"_s, u"Scratchpadding"_s, u"now"_s }));
    EXPECT_NEAR(among.scale, 0.7, 1e-9);
    EXPECT_TRUE(among.cut);

    // With room for one line only, the words that do not fit join it and are cut with it.
    const KeyLabelFit oneLine = KeyLabelFit::fit(u"Go Scratchpadding now"_s, room(8.0, 1), characters());
    EXPECT_EQ(oneLine.lines, QStringList { u"Go Scratchpadding now"_s });
    EXPECT_TRUE(oneLine.cut);
}

TEST(KeyLabelFit, ASizeThatStillLeavesALineTooWideIsTakenSmaller)
{
    // Widths that do not shrink with the size: the size worked out from the full width is not small enough.
    const KeyLabelFit::Measure measure = characters(0.5);
    for (const QString &text : { u"Screen capture"_s, u"Snap window left"_s, u"Maximize window (not full screen)"_s }) {
        SCOPED_TRACE(text.toStdString());
        const KeyLabelFit fit = KeyLabelFit::fit(text, room(12.0), measure);
        EXPECT_FALSE(fit.cut);
        EXPECT_EQ(fit.lines.join(u' '), text);
        for (const QString &line : fit.lines)
            EXPECT_LE(measure(line, fit.scale), 12.0) << line.toStdString();
    }
}

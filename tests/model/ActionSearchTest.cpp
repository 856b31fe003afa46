/*
 * Fixes the exact scores that a search query gets for an action, where 0 means no match. A query
 * that equals the title or a keyword, or begins the title, gets a fixed score for the whole query.
 * Otherwise each word is scored by the first rung that fits, the words are summed, and a bonus or
 * a deduction is applied. The tables give an action, a query and the score, and one helper runs
 * them, so a change of any weight shows up here as a failed row.
 */
#include "Tobrin/model/ActionSearch.h"

#include <gtest/gtest.h>

using namespace tobrin;
using namespace Qt::Literals::StringLiterals;

namespace {

struct ScoreCase {
    const char *why;
    KeyAction action;
    QString query;
    int score;
};

void expectScores(std::initializer_list<ScoreCase> cases)
{
    for (const ScoreCase &c : cases) {
        // Every row is checked on the same line of this helper, so only the trace tells which one
        // failed.
        SCOPED_TRACE(std::string(c.why) + " [" + c.query.toStdString() + "] for " + rawValue(c.action).toStdString());
        EXPECT_EQ(searchScore(c.action, c.query), c.score);
    }
}

} // namespace

TEST(ActionSearch, EmptyOrWhiteSpaceQueryMatchesNothing)
{
    // The last query is a no-break space and an em space: Unicode white space counts as blank too.
    for (const QString &query : { u""_s, u" "_s, u"  \n\t \r\n"_s, u"\u00a0\u2003"_s }) {
        for (const KeyAction action : allCases<KeyAction>())
            EXPECT_EQ(searchScore(action, query), 0) << rawValue(action).toStdString();
    }
}

TEST(ActionSearch, WholeQueryTiers)
{
    // These scores stand alone and end the search for a better one: "snap window" gets 2200 as a
    // title prefix, although its words summed like those of "window left" below would give 4200.
    expectScores({
        { "exact title", KeyAction::copy, u"Copy"_s, 3000 },
        { "exact title, trimmed", KeyAction::copy, u"  copy  "_s, 3000 },
        { "exact title, line breaks trimmed", KeyAction::copy, u"\ncopy\n"_s, 3000 },
        { "exact title of several words", KeyAction::snapWindowLeft, u"Snap Window Left"_s, 3000 },
        { "exact title, Unicode lower-casing", KeyAction::appExpose, u"APP EXPOSÉ"_s, 3000 },
        { "exact keyword", KeyAction::doNotDisturb, u"dnd"_s, 2600 },
        { "exact keyword beats the title word rungs", KeyAction::clipboardHistory, u"copy"_s, 2600 },
        { "exact keyword phrase", KeyAction::restart, u"re-boot"_s, 2600 },
        { "title prefix", KeyAction::spotlight, u"spot"_s, 2200 },
        { "title prefix", KeyAction::missionControl, u"mission"_s, 2200 },
        { "title prefix across words", KeyAction::snapWindowLeft, u"snap window"_s, 2200 },
        { "title prefix ending inside a word", KeyAction::snapWindowLeft, u"snap wi"_s, 2200 },
    });
}

TEST(ActionSearch, EachWordRungInOrder)
{
    // The rung numbers give the order of the checks, not the rank of the scores. The category
    // comes before the initials, so "mm" gets 300 and never reaches the 450 of rung 9. Queries of
    // one word get the rung's score alone, without the bonus for several words.
    expectScores({
        { "1: title word", KeyAction::missionControl, u"control"_s, 1000 },
        { "2: word of a keyword phrase", KeyAction::missionControl, u"windows"_s, 850 },
        { "3: title word prefix", KeyAction::missionControl, u"contr"_s, 750 },
        { "4: keyword word prefix", KeyAction::missionControl, u"wind"_s, 650 },
        { "5: keyword phrase prefix with punctuation inside", KeyAction::restart, u"re-bo"_s, 650 },
        { "6: subtitle word", KeyAction::missionControl, u"application"_s, 500 },
        { "7: subtitle word prefix", KeyAction::missionControl, u"applic"_s, 400 },
        { "8: category title", KeyAction::missionControl, u"ther"_s, 300 },
        { "8 before 9: in the category and the initials", KeyAction::toggleMicMute, u"mm"_s, 300 },
        { "9: initials prefix of two letters", KeyAction::snapWindowMaximize, u"mw"_s, 450 },
        { "9: initials prefix", KeyAction::snapWindowMaximize, u"mwn"_s, 450 },
        { "9: all initials", KeyAction::snapWindowMaximize, u"mwnfs"_s, 450 },
        { "10: raw value", KeyAction::toggleMicMute, u"ggle"_s, 250 },
        { "11: title", KeyAction::smartMeetingMute, u"t:"_s, 200 },
        { "12: keyword phrase", KeyAction::toggleMicMute, u"nmute"_s, 180 },
        { "13: subtitle", KeyAction::toggleMicMute, u"(zoom/meet)"_s, 120 },
        { "13: subtitle with a symbol", KeyAction::copy, u"(⌘c)"_s, 120 },
        { "no rung", KeyAction::copy, u"zzz"_s, 0 },
        { "punctuation keeps a word whole", KeyAction::copy, u"c+v"_s, 0 },
        { "initials longer than the action's", KeyAction::snapWindowMaximize, u"mwnfsx"_s, 0 },
    });
}

TEST(ActionSearch, SeveralWordsSumWithBonusForTheWholeQuery)
{
    // When every word scores, 1200 is added to their sum. If the whole query also occurs in one
    // text, 1000 more is added for the title, 800 for a keyword phrase or 400 for the subtitle. So
    // "to text" is 850 + 850 + 1200 + 800 = 3700. The doubled space in "window  left" leaves the
    // words alone but breaks the match of the whole query, hence 3200.
    expectScores({
        { "no bonus: 2000 + 1200", KeyAction::snapWindowLeft, u"snap left"_s, 3200 },
        { "title contains the query: 2000 + 1200 + 1000", KeyAction::snapWindowLeft, u"window left"_s, 4200 },
        { "keyword phrase contains it: 1700 + 1200 + 800", KeyAction::dictation, u"to text"_s, 3700 },
        { "subtitle contains it: 1850 + 1200 + 400", KeyAction::dictation, u"voice dictation"_s, 3450 },
        { "upper case and line breaks between words", KeyAction::snapWindowLeft, u"SNAP\nLEFT"_s, 3200 },
        { "inner spaces belong to the whole query", KeyAction::snapWindowLeft, u"window  left"_s, 3200 },
    });
}

TEST(ActionSearch, SeveralWordsWithUnscoredOnes)
{
    // A missing word costs 400 and the bonus of 1200. With four words a miss drops the action
    // altogether, though 3000 - 400 would leave 2600. In "snap window left half" three title words
    // and one word worth 850 make 3850. A negative sum such as 250 - 400 becomes 0, the same as no
    // match.
    expectScores({
        { "one of two scored: 1000 - 400", KeyAction::snapWindowLeft, u"snap zzz"_s, 600 },
        { "two of three scored: 2000 - 400", KeyAction::snapWindowLeft, u"snap left zzz"_s, 1600 },
        { "four words, one unscored", KeyAction::snapWindowLeft, u"snap window left zzz"_s, 0 },
        { "four words, all scored: 3850 + 1200", KeyAction::snapWindowLeft, u"snap window left half"_s, 5050 },
        { "none scored", KeyAction::snapWindowLeft, u"zzz yyy"_s, 0 },
        { "not below 0: 250 - 400", KeyAction::toggleMicMute, u"ggle zzz"_s, 0 },
    });
}

TEST(ActionSearch, AMultiWordMatchCanOutrankAnExactTitle)
{
    // Here 3200 against 3000, so the score of an exact title is not an upper limit. The comparison
    // states the order itself and holds even if the weights change together.
    EXPECT_GT(searchScore(KeyAction::snapWindowLeft, u"snap left"), searchScore(KeyAction::copy, u"copy"));
}

/*
 * Searches one fixed list of five applications with a table of queries and compares the names that
 * come back, in order. The scorer is passed in by the test, so the result depends on how the list
 * prepares the text, drops misses and sorts, not on a real ranking.
 */
#include "Tobrin/platform/SearchableApplications.h"

#include "common/ApplicationNames.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::test {
namespace {

// Scores a name that starts with the query above one that only contains it, and nothing else.
int startsBeforeContains(const QString &name, const QString &, const QString &query)
{
    // Both checks are case-sensitive, so "te" can score "Text Editor" only when the name arrives
    // lowered like the query.
    return name.startsWith(query) ? 2 : (name.contains(query) ? 1 : 0);
}

TEST(SearchableApplications, MatchesTheTrimmedLoweredTextBestFirstAndKeepsListOrderAmongEquals)
{
    const SearchableApplications apps({ { .name = u"Firefox"_s, .bundleId = u"firefox"_s, .path = {}, .icon = {} },
        { .name = u"Text Editor"_s, .bundleId = u"gedit"_s, .path = {}, .icon = {} },
        { .name = u"Terminal"_s, .bundleId = u"term"_s, .path = {}, .icon = {} },
        { .name = u"Xterm"_s, .bundleId = u"xterm"_s, .path = {}, .icon = {} },
        { .name = u"Tetris"_s, .bundleId = u"tetris"_s, .path = {}, .icon = {} } });
    // " TE " is searched as "te": Text Editor, Terminal and Tetris score 2 and keep their list
    // order, then Xterm follows with 1. Blank text gives the whole list.
    const struct {
        QString text;
        QStringList expected;
    } cases[] = {
        { u""_s, { u"Firefox"_s, u"Text Editor"_s, u"Terminal"_s, u"Xterm"_s, u"Tetris"_s } },
        { u"   "_s, { u"Firefox"_s, u"Text Editor"_s, u"Terminal"_s, u"Xterm"_s, u"Tetris"_s } },
        { u" TE "_s, { u"Text Editor"_s, u"Terminal"_s, u"Tetris"_s, u"Xterm"_s } },
        { u"erm"_s, { u"Terminal"_s, u"Xterm"_s } },
        { u"zzz"_s, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(namesOf(apps.matching(c.text, &startsBeforeContains)), c.expected);
    }
}

} // namespace
} // namespace tobrin::test

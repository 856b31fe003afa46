/*
 * Rates an action against a search text. searchScore() first compares the whole query with the
 * title and keywords, and only if that fails splits it and asks SearchTexts::wordScore() about
 * each word. The scores of several words are added up, with a bonus when all of them match and a
 * deduction when some do not. Both sides are lower-cased before they are compared, and the
 * action's texts are prepared anew for each query that is not blank.
 */
#include "Tobrin/model/ActionSearch.h"

#include "Tobrin/model/DisplayText.h"

#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

// Letters, marks and digits of every script.
bool isAlphanumeric(char32_t c) { return QChar::isLetterOrNumber(c) || QChar::isMark(c); }

// The text split at every character that is not alphanumeric, empty pieces dropped.
QStringList alphanumericWords(QStringView text)
{
    QStringList words;
    QString current;
    // Going by whole code points keeps a character stored as a surrogate pair in one piece.
    // "Copy/Paste 2" gives Copy, Paste and 2.
    for (const char32_t c : text.toUcs4()) {
        if (isAlphanumeric(c)) {
            current.append(QStringView(QChar::fromUcs4(c)));
        } else if (!current.isEmpty()) {
            words.append(current);
            current.clear();
        }
    }
    if (!current.isEmpty())
        words.append(current);
    return words;
}

QStringList whitespaceWords(QStringView text)
{
    QStringList words;
    qsizetype start = -1;
    // The loop runs one step past the end, so the last word is closed the same way as by a space.
    // The size is tested first because at() must not be called there.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text.at(i).isSpace()) {
            if (start >= 0)
                words.append(text.mid(start, i - start).toString());
            start = -1;
        } else if (start < 0) {
            start = i;
        }
    }
    return words;
}

QString firstCharacter(const QString &word)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    // A letter and its combining marks count as one character. The finder returns -1 when it has
    // no boundary, and the whole word is then taken.
    const qsizetype end = finder.toNextBoundary();
    return word.left(end < 0 ? word.size() : end);
}

bool anyBeginsWith(const QStringList &texts, const QString &prefix)
{
    return std::any_of(texts.begin(), texts.end(), [&](const QString &t) { return t.startsWith(prefix); });
}

bool anyContains(const QStringList &texts, const QString &part)
{
    return std::any_of(texts.begin(), texts.end(), [&](const QString &t) { return t.contains(part); });
}

// The action's texts, lower-cased and split the way the search compares them.
struct SearchTexts {
    // Members are initialised in the order they are declared, and titleWords and subtitleWords are
    // split from title and subtitle, so those two must stay above them.
    QString title;
    QString subtitle;
    QString categoryTitle;
    QString raw;
    QStringList keywords;
    QStringList titleWords;
    QStringList subtitleWords;
    QStringList keywordWords;
    QString initials;

    explicit SearchTexts(KeyAction action)
        : title(tobrin::title(action).toLower())
        , subtitle(tobrin::subtitle(action).toLower())
        , categoryTitle(rawValue(category(action)).toLower())
        , raw(rawValue(action).toLower().replace(u'_', u' '))
        , titleWords(alphanumericWords(title))
        , subtitleWords(alphanumericWords(subtitle))
    {
        for (const QString &keyword : tobrin::keywords(action)) {
            keywords.append(keyword.toLower());
            keywordWords.append(alphanumericWords(keywords.last()));
        }
        // "move line up" gives "mlu".
        for (const QString &word : titleWords)
            initials += firstCharacter(word);
    }

    // The score of one query word: the first rung that holds, in this order even where a later one pays more.
    std::optional<int> wordScore(const QString &w) const
    {
        if (titleWords.contains(w))
            return 1000;
        if (keywordWords.contains(w))
            return 850;
        if (anyBeginsWith(titleWords, w))
            return 750;
        if (anyBeginsWith(keywordWords, w))
            return 650;
        // Splitting drops punctuation, so a keyword "c++" is only "c" among the words but can
        // still be found by its signs here.
        if (anyBeginsWith(keywords, w))
            return 650;
        if (subtitleWords.contains(w))
            return 500;
        if (anyBeginsWith(subtitleWords, w))
            return 400;
        if (categoryTitle.contains(w))
            return 300;
        // For "mlu", both "mlu" and "ml" score, if no rung above has answered already. A single
        // letter has to be the whole of the initials.
        if (initials == w || (displayLength(w) >= 2 && initials.startsWith(w)))
            return 450;
        if (raw.contains(w))
            return 250;
        if (title.contains(w))
            return 200;
        if (anyContains(keywords, w))
            return 180;
        if (subtitle.contains(w))
            return 120;
        // No value, rather than 0, lets searchScore() count how many words matched.
        return std::nullopt;
    }
};

} // namespace

int searchScore(KeyAction action, QStringView text)
{
    const QString q = text.trimmed().toString().toLower();
    if (q.isEmpty())
        return 0;
    const SearchTexts texts(action);
    if (texts.title == q)
        return 3000;
    if (texts.keywords.contains(q))
        return 2600;
    // Tested before any splitting, so "cop" earns 2200 for "copy" and not the 750 of a word's
    // beginning.
    if (texts.title.startsWith(q))
        return 2200;

    // The query is trimmed and not empty here, so there is at least one word for first().
    const QStringList queryWords = whitespaceWords(q);
    if (queryWords.size() == 1)
        return texts.wordScore(queryWords.first()).value_or(0);

    int sum = 0;
    int scored = 0;
    for (const QString &w : queryWords) {
        if (const auto score = texts.wordScore(w)) {
            sum += *score;
            ++scored;
        }
    }
    // For the title "move line up", "line up" scores 1000 + 1000 + 1200 + 1000 = 4200, unless a
    // keyword has already matched the whole query.
    if (scored == queryWords.size()) {
        int bonus = 0;
        if (texts.title.contains(q))
            bonus = 1000;
        else if (anyContains(texts.keywords, q))
            bonus = 800;
        else if (texts.subtitle.contains(q))
            bonus = 400;
        return sum + 1200 + bonus;
    }
    // With two or three words some may miss: a lone 1000 becomes 600 and a lone 300 becomes 0.
    // From four words on, all must match.
    if (scored > 0 && queryWords.size() < 4)
        return std::max(sum - 400, 0);
    return 0;
}

} // namespace tobrin

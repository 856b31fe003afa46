#include "Tobrin/studio_keyboard/KeyLabelFit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tobrin {

namespace {

// A size worked out from a width is taken a little smaller: widths do not grow exactly with the size.
constexpr double kSlack = 0.97;
// How much larger a further line must make a label to be taken.
constexpr double kFurtherLineGain = 1.05;

struct Split {
    QStringList lines;
    double widest = 0.0;
};

// The words split into `count` lines, in order, so that the widest line is as narrow as it can be; of equal
// splits the first found (the one with the shortest first line) is taken.
Split bestSplit(const QStringList &words, int count, const KeyLabelFit::Measure &measure)
{
    const auto size = static_cast<std::size_t>(words.size());
    // The width of the words from `first` to `last`, measured once each.
    std::vector<double> widths(size * size, -1.0);
    auto width = [&](qsizetype first, qsizetype last) {
        double &w = widths[static_cast<std::size_t>(first) * size + static_cast<std::size_t>(last)];
        if (w < 0.0)
            w = measure(words.mid(first, last - first + 1).join(u' '), 1.0);
        return w;
    };
    Split best;
    std::vector<qsizetype> starts { 0 };
    // Tries every way to start the remaining lines after the words placed so far.
    auto place = [&](auto &self, qsizetype from, int linesLeft, double widest) -> void {
        if (linesLeft == 1) {
            const double w = std::max(widest, width(from, words.size() - 1));
            if (best.lines.isEmpty() || w < best.widest) {
                best.widest = w;
                best.lines.clear();
                for (std::size_t i = 0; i < starts.size(); ++i) {
                    const qsizetype end = i + 1 < starts.size() ? starts[i + 1] : words.size();
                    best.lines.append(words.mid(starts[i], end - starts[i]).join(u' '));
                }
            }
            return;
        }
        for (qsizetype next = from + 1; next <= words.size() - linesLeft + 1; ++next) {
            const double w = std::max(widest, width(from, next - 1));
            if (!best.lines.isEmpty() && w >= best.widest)
                continue;
            starts.push_back(next);
            self(self, next, linesLeft - 1, w);
            starts.pop_back();
        }
    };
    place(place, 0, count, 0.0);
    return best;
}

bool wider(const QStringList &lines, double scale, double width, const KeyLabelFit::Measure &measure)
{
    return std::any_of(lines.begin(), lines.end(), [&](const QString &line) { return measure(line, scale) > width; });
}

// The lines at the scale, taken smaller (not below `lowest`) while a line is still wider than the room.
KeyLabelFit settle(QStringList lines, double scale, double lowest, double width, const KeyLabelFit::Measure &measure)
{
    while (scale > lowest && wider(lines, scale, width, measure))
        scale = std::max(scale * kSlack, lowest);
    const bool cut = wider(lines, scale, width, measure);
    return { std::move(lines), scale, cut };
}

// The words at the floor, as many to a line as fit; a word too wide stands alone on its line, and what does not
// fit in the lines left joins the last one.
QStringList packed(
    const QStringList &words, int maxLines, double scale, double width, const KeyLabelFit::Measure &measure)
{
    QStringList lines;
    for (const QString &word : words) {
        if (!lines.isEmpty() && (lines.size() == maxLines || measure(lines.last() + u' ' + word, scale) <= width))
            lines.last() += u' ' + word;
        else
            lines.append(word);
    }
    return lines;
}

// The words of the text. A sign standing alone never makes a line of its own: "&" and "+" read as words and stay
// with the word after them, any other ("/", "–") with the word before it, so that no line starts with it.
QStringList wordsOf(const QString &text)
{
    QStringList words;
    QString pending;
    for (const QString &piece : text.split(u' ', Qt::SkipEmptyParts)) {
        const bool sign = std::none_of(piece.begin(), piece.end(), [](QChar c) { return c.isLetterOrNumber(); });
        if (sign && piece != u"&" && piece != u"+" && !words.isEmpty() && pending.isEmpty()) {
            words.last() += u' ' + piece;
        } else if (sign) {
            pending += piece + u' ';
        } else {
            words.append(pending + piece);
            pending.clear();
        }
    }
    if (!pending.isEmpty())
        words.append(pending.trimmed());
    return words;
}

} // namespace

KeyLabelFit KeyLabelFit::fit(const QString &text, const Room &room, const Measure &measure)
{
    const double width = room.width;
    const QStringList words = wordsOf(text);
    const double whole = measure(text, 1.0);
    if (whole <= width || words.isEmpty() || !(width > 0.0))
        return settle({ text }, 1.0, room.floorScale, width, measure);
    const double floor = std::min(room.floorScale, kShrinkScale);
    // One line where it takes three quarters of its size or more.
    if (whole * kShrinkScale <= width)
        return settle({ text }, std::max(width / whole * kSlack, kShrinkScale), floor, width, measure);

    // The largest share of its size that `count` lines of this widest width take in the room.
    const double lineHeight = std::max(room.lineHeight, 0.0);
    auto largest = [&](int count, double widest) {
        double scale = widest <= width ? 1.0 : width / widest * kSlack;
        if (lineHeight > 0.0)
            scale = std::min(scale, room.height / (count * lineHeight));
        return scale;
    };
    const int maxLines = static_cast<int>(std::min<qsizetype>(std::max(room.maxLines, 1), words.size()));
    std::vector<Split> splits { Split { { text }, whole } };
    for (int count = 2; count <= maxLines; ++count)
        splits.push_back(bestSplit(words, count, measure));

    // Else the number of lines that draws the label largest, down to the floor; a further line only where it makes
    // the label clearly larger.
    std::size_t best = 0;
    double bestScale = width / whole * kSlack;
    for (std::size_t i = 1; i < splits.size(); ++i) {
        const double scale = largest(static_cast<int>(i + 1), splits[i].widest);
        if (scale > bestScale * kFurtherLineGain) {
            best = i;
            bestScale = scale;
        }
    }
    if (bestScale >= floor)
        return settle(splits[best].lines, bestScale, floor, width, measure);

    // A word too wide even at the floor: as many lines as the height takes at the floor, that word cut.
    int linesAtFloor = maxLines;
    while (linesAtFloor > 1 && lineHeight > 0.0 && linesAtFloor * lineHeight * floor > room.height)
        --linesAtFloor;
    return settle(packed(words, linesAtFloor, floor, width, measure), floor, floor, width, measure);
}

} // namespace tobrin

#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace tobrin {

// How a bound key's label is laid out in the room its key gives it. A label that fits on one line at three quarters
// of its size or more stays on one line; a longer one is split at the spaces that leave its longest line shortest,
// on as many lines as the height takes, and only then drawn smaller, down to a legible floor. Only a single word too
// wide for the key even at the floor is cut, with an ellipsis.
struct KeyLabelFit {
    // The room for the label's lines, in the label's own units.
    struct Room {
        double width = 0.0;
        double height = 0.0;
        // The height of one line at the label's full size.
        double lineHeight = 0.0;
        // The smallest share of its size the label may be drawn at before a word is cut.
        double floorScale = 0.75;
        int maxLines = 3;
    };
    // The width of a text drawn at a share of the label's size.
    using Measure = std::function<double(const QString &text, double scale)>;

    // The share of its size a label is shrunk to before it takes a second line.
    static constexpr double kShrinkScale = 0.75;

    QStringList lines;
    double scale = 1.0;
    // Whether a line is wider than the room and ends in an ellipsis.
    bool cut = false;

    // The lines and size for the text in the room; an empty text gives one empty line.
    static KeyLabelFit fit(const QString &text, const Room &room, const Measure &measure);
};

} // namespace tobrin

#pragma once

#include <QFont>
#include <QString>

namespace tobrin {

// The width a text takes in a font, measured once: shaping the same text again is most of what laying out and
// redrawing a few labels costs. The widths last measured are kept, a few hundred at most.
class TextWidths {
public:
    static double advance(const QFont &font, const QString &text);
    // How many texts were shaped to answer, since the program started: a measure for tests.
    static int measured();
};

} // namespace tobrin

#include "Tobrin/view_kit/widgets/TextWidths.h"

#include <QFontMetricsF>
#include <QHash>

namespace tobrin {

namespace {

// Enough for every label of a window; once a status line's ever new texts fill it, it starts again empty.
constexpr qsizetype kKept = 512;

struct Widths {
    QHash<QString, double> byKey;
    int measured = 0;
};

Widths &widths()
{
    static Widths kept;
    return kept;
}

} // namespace

double TextWidths::advance(const QFont &font, const QString &text)
{
    Widths &kept = widths();
    // The font's key names everything that changes how it sets text (family, size, weight, spacing).
    const QString key = font.key() + QChar(u'\0') + text;
    if (const auto found = kept.byKey.constFind(key); found != kept.byKey.cend())
        return *found;
    if (kept.byKey.size() >= kKept)
        kept.byKey.clear();
    const double width = QFontMetricsF(font).horizontalAdvance(text);
    ++kept.measured;
    kept.byKey.insert(key, width);
    return width;
}

int TextWidths::measured() { return widths().measured; }

} // namespace tobrin

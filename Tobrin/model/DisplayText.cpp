#include "Tobrin/model/DisplayText.h"

#include <QTextBoundaryFinder>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

// The offset just past the first `count` user-perceived characters, or the text's end when it has fewer.
qsizetype offsetAfter(QStringView text, qsizetype count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype offset = 0;
    for (qsizetype i = 0; i < count && offset < text.size(); ++i) {
        offset = finder.toNextBoundary();
        if (offset < 0)
            return text.size();
    }
    return offset;
}

} // namespace

qsizetype displayLength(QStringView text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString cutForDisplay(const QString &text, qsizetype maxWhole, qsizetype keep)
{
    if (displayLength(text) <= maxWhole)
        return text;
    return text.left(offsetAfter(text, keep)) + u"..."_s;
}

} // namespace tobrin

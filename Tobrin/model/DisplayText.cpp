#include "Tobrin/model/DisplayText.h"

#include <QTextBoundaryFinder>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

// Below U+0300 no character joins its neighbour into one user-perceived character, except a line feed after a
// carriage return: such texts, most of what is typed and copied, are counted without the boundary rules.
bool isSimple(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x300)
            return false;
    }
    return true;
}

// The offset just past the first `count` user-perceived characters, or the text's end when it has fewer. The rules
// run over a window of the text that grows until it holds those characters, so a long text costs no more than
// its start.
qsizetype offsetAfter(QStringView text, qsizetype count)
{
    qsizetype window = std::min<qsizetype>(text.size(), std::max<qsizetype>(256, count * 8));
    for (;;) {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), window);
        qsizetype offset = 0;
        for (qsizetype i = 0; i < count && offset < window; ++i) {
            offset = finder.toNextBoundary();
            if (offset < 0) {
                offset = window;
                break;
            }
        }
        // A boundary at the window's end may be the window's own, not the text's.
        if (offset < window || window == text.size())
            return offset;
        window = std::min<qsizetype>(text.size(), window * 4);
    }
}

} // namespace

qsizetype displayLength(QStringView text)
{
    if (isSimple(text))
        return text.size() - text.count(u"\r\n");
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString cutForDisplay(const QString &text, qsizetype maxWhole, qsizetype keep)
{
    if (offsetAfter(text, maxWhole) >= text.size())
        return text;
    return text.left(offsetAfter(text, keep)) + u"..."_s;
}

} // namespace tobrin

#include "Tobrin/panels/widgets/LongLineLayout.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace tobrin {

namespace {

// The characters of a block, without its paragraph separator.
int textLength(const QTextBlock &block) { return block.length() - 1; }

} // namespace

LongLineLayout::LongLineLayout(QPlainTextEdit &editor)
    : QObject(&editor)
    , m_editor(editor)
{
    m_recheck.setSingleShot(true);
    m_recheck.setInterval(kRecheckDelayMs);
    connect(&m_recheck, &QTimer::timeout, this, &LongLineLayout::recheck);
    // Told before the editor lays the change out, so that the layout already is as decided here.
    connect(m_editor.document(), &QTextDocument::contentsChange, this, &LongLineLayout::contentsChanged);
    recheck();
}

bool LongLineLayout::wrapsAnywhere() const { return m_editor.wordWrapMode() == QTextOption::WrapAnywhere; }

bool LongLineLayout::shapesOnlyWhereNeeded() const
{
    return (m_editor.font().styleStrategy() & QFont::PreferNoShaping) != 0;
}

void LongLineLayout::contentsChanged(int position, int, int added)
{
    QTextDocument &document = *m_editor.document();
    const int end = document.characterCount() - 1;
    const int changeEnd = std::min(end, position + added);
    int longest = 0;
    for (QTextBlock block = document.findBlock(position); block.isValid() && block.position() <= changeEnd;
         block = block.next()) {
        longest = std::max(longest, textLength(block));
        if (textLength(block) >= kLongLine)
            block.layout()->setCacheEnabled(true);
    }
    // Only a run through the change can have grown past the limit, and one that long reaches this far either side.
    const int from = std::max(0, position - kLongestWrappedWord);
    const int to = std::min(end, changeEnd + kLongestWrappedWord);
    const bool longWord = hasLongWord(from, to);
    if (from == 0 && to == end) {
        // The whole text was looked at.
        m_recheck.stop();
        setWrapsAnywhere(longWord);
        setShapesOnlyWhereNeeded(longest >= kLongLine);
        return;
    }
    if (longWord)
        setWrapsAnywhere(true);
    if (longest >= kLongLine)
        setShapesOnlyWhereNeeded(true);
    // The long word or line may have been this one.
    if ((wrapsAnywhere() && !longWord) || (shapesOnlyWhereNeeded() && longest < kLongLine))
        m_recheck.start();
}

bool LongLineLayout::hasLongWord(int from, int to) const
{
    QTextDocument &document = *m_editor.document();
    // A line's end is a break, so only the part of each long line within the range is looked at.
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() < to; block = block.next()) {
        const int start = std::max(from, block.position());
        const int stop = std::min(to, block.position() + textLength(block));
        if (stop - start <= kLongestWrappedWord)
            continue;
        QTextCursor range(&document);
        range.setPosition(start);
        range.setPosition(stop, QTextCursor::KeepAnchor);
        const QString text = range.selectedText();
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
        qsizetype last = 0;
        for (qsizetype at = breaks.toNextBoundary(); at >= 0; at = breaks.toNextBoundary()) {
            // The spaces after a word go with it, but take no room at a line's end.
            qsizetype wordEnd = at;
            while (wordEnd > last && text.at(wordEnd - 1).isSpace())
                --wordEnd;
            if (wordEnd - last > kLongestWrappedWord)
                return true;
            last = at;
        }
    }
    return false;
}

void LongLineLayout::setWrapsAnywhere(bool anywhere)
{
    const auto mode = anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (m_editor.wordWrapMode() != mode)
        m_editor.setWordWrapMode(mode);
}

void LongLineLayout::setShapesOnlyWhereNeeded(bool onlyWhereNeeded)
{
    if (shapesOnlyWhereNeeded() == onlyWhereNeeded)
        return;
    QFont font = m_editor.font();
    font.setStyleStrategy(onlyWhereNeeded ? QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping)
                                          : QFont::StyleStrategy(font.styleStrategy() & ~QFont::PreferNoShaping));
    m_editor.setFont(font);
}

void LongLineLayout::recheck()
{
    const QTextDocument &document = *m_editor.document();
    int longest = 0;
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next())
        longest = std::max(longest, textLength(block));
    setShapesOnlyWhereNeeded(longest >= kLongLine);
    setWrapsAnywhere(longest > kLongestWrappedWord && hasLongWord(0, document.characterCount() - 1));
}

} // namespace tobrin

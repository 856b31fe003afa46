#pragma once

#include <QObject>
#include <QTimer>

class QPlainTextEdit;

namespace tobrin {

// Keeps a plain-text editor's layout cheap however long its lines are; every line is laid out whole again at each
// change in it. Wrapping at word boundaries looks, on each wrapped line, for the end of the word the line starts in,
// so a word of hundreds of thousands of characters costs the rest of the word on each of its lines: while the text
// holds a run with no place to break that is longer than a few lines, the editor wraps anywhere instead. While it
// holds a long line, its font leaves out the shaping that scripts which need none take only for ligatures and
// kerning; and a long line keeps its glyphs between layouts, so that placing the cursor and drawing after a
// keystroke do not shape it again. Entered at once, before the change is laid out; left once the text has nothing
// long any more, looked at when typing pauses.
class LongLineLayout : public QObject {
    Q_OBJECT
public:
    // The longest run without a break opportunity that still wraps at word boundaries.
    static constexpr int kLongestWrappedWord = 1024;
    // Lines from this length on keep their glyphs and are laid out without needless shaping.
    static constexpr int kLongLine = 8192;
    // After an edit that may have removed the last long word or line, the whole text is looked at again this much
    // later.
    static constexpr int kRecheckDelayMs = 500;

    explicit LongLineLayout(QPlainTextEdit &editor);

    bool wrapsAnywhere() const;
    bool shapesOnlyWhereNeeded() const;

private:
    void contentsChanged(int position, int removed, int added);
    // Whether the document's range holds a run of more than kLongestWrappedWord characters with no break.
    bool hasLongWord(int from, int to) const;
    void setWrapsAnywhere(bool anywhere);
    void setShapesOnlyWhereNeeded(bool onlyWhereNeeded);
    void recheck();

    QPlainTextEdit &m_editor;
    QTimer m_recheck;
};

} // namespace tobrin
